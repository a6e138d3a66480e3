// Holds.
#include "holds_nudges/holds.hpp"

#include "machine/machine.hpp"

namespace plindle {

// The hold offer comes with holds and nudges.
void decide_hold_offer(Machine&) {}

}  // namespace plindle
