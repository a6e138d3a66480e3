// Credits and bank: the Coins button, the bank-to-credits transfer and New.
#pragma once

namespace plindle {

struct Machine;

void click_coins(Machine& m);
void tick_banktocredits(Machine& m);
// The transfer's ticks before its last (which stops it), passed in bulk; they
// move credits and light Start, so only a player who waits for the last may
// have them passed.
std::int64_t quiet_banktocredits(const Machine& m);
void pass_banktocredits(Machine& m, std::int64_t n);
void new_game(Machine& m);

}  // namespace plindle
