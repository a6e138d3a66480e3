// The nudge award.
#include "holds_nudges/nudge_award.hpp"

#include "machine/machine.hpp"

namespace plindle {

// The award comes with holds and nudges.
void award_nudges(Machine&) {}

}  // namespace plindle
