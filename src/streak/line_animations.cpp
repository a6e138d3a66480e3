// The streak line animations.
#include "streak/line_animations.hpp"

#include "machine/machine.hpp"

namespace plindle {

void tick_redstreak(Machine&) {}
void tick_bluestreak(Machine&) {}
void tick_mixedstreak(Machine&) {}

}  // namespace plindle
