// Credits and bank: the Coins button, the bank-to-credits transfer and New.
#pragma once

namespace plindle {

struct Machine;

void click_coins(Machine& m);
void tick_banktocredits(Machine& m);
void new_game(Machine& m);

// True while a game is under way: reels spinning, a win presented or paid, a
// streak or repeat running, or nudges pending. Coins and New then leave Start
// to the end of that sequence.
bool game_running(const Machine& m);

}  // namespace plindle
