// Where each reel stops: the draws, redraw rules and hand-overs of a normal
// spin, and the stops that end a spin-in.
#pragma once

namespace plindle {

struct Machine;

void stop_reel1(Machine& m);
void stop_reel2(Machine& m);
void stop_reel3(Machine& m);

void spin_in_stop_reel1(Machine& m);
void spin_in_stop_reel2(Machine& m);
void spin_in_stop_reel3(Machine& m);

}  // namespace plindle
