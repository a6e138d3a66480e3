// The game cycle: the Start press, a paid game, the I LIKE IT spin-in and the
// end of a spin.
#pragma once

namespace plindle {

struct Machine;

void click_start(Machine& m);
void start_game(Machine& m);
void tick_start_spin_in(Machine& m);
void spin_in(Machine& m);
void start_reel_stops(Machine& m);
void finish_spin(Machine& m);

}  // namespace plindle
