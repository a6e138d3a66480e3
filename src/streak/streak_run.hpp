// The streak run: its opening, the prize draw and the staged reel stops.
#pragma once

namespace plindle {

struct Machine;

void tick_start_winstreak(Machine& m);
void begin_streak(Machine& m);
void streak_stop_reel1(Machine& m);
void streak_stop_reel2(Machine& m);
void streak_stop_reel3(Machine& m);

}  // namespace plindle
