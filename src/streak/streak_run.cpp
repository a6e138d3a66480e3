// The streak run.
#include "streak/streak_run.hpp"

#include "machine/machine.hpp"

namespace plindle {

void tick_start_winstreak(Machine&) {}
void begin_streak(Machine&) {}
void streak_stop_reel1(Machine&) {}
void streak_stop_reel2(Machine&) {}
void streak_stop_reel3(Machine&) {}

}  // namespace plindle
