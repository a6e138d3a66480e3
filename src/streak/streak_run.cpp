// The streak run.
#include "streak/streak_run.hpp"

#include "machine/machine.hpp"

namespace plindle {

// The staged stops come with the streak feature.
void streak_stop_reel1(Machine&) {}
void streak_stop_reel2(Machine&) {}
void streak_stop_reel3(Machine&) {}

}  // namespace plindle
