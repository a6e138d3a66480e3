// Credits and bank: the Coins button, the bank-to-credits transfer and New.
#pragma once

namespace plindle {

struct Machine;

void click_coins(Machine& m);
void tick_banktocredits(Machine& m);
void new_game(Machine& m);

}  // namespace plindle
