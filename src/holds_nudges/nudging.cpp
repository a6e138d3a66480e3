// Nudging.
#include "holds_nudges/nudging.hpp"

#include "machine/machine.hpp"

namespace plindle {

void nudge_reel(Machine&, int) {}
void tick_nudgetimer(Machine&) {}

}  // namespace plindle
