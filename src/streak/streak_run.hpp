// The streak run: its opening, the prize draw and the staged reel stops.
#pragma once

namespace plindle {

struct Machine;

void streak_stop_reel1(Machine& m);
void streak_stop_reel2(Machine& m);
void streak_stop_reel3(Machine& m);

}  // namespace plindle
