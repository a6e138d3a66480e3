// The game cycle: the Start press, a paid game, the I LIKE IT spin-in and the
// end of a spin.
#pragma once

#include <cstdint>

namespace plindle {

struct Machine;

void click_start(Machine& m);
void start_game(Machine& m);
void tick_start_spin_in(Machine& m);
// The I LIKE IT pause's steps before the spin-in's reel turns.
std::int64_t quiet_start_spin_in(const Machine& m);
void pass_start_spin_in(Machine& m, std::int64_t n);
void spin_in(Machine& m);
void start_reel_stops(Machine& m);
void finish_spin(Machine& m);

}  // namespace plindle
