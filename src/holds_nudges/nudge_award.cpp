// The nudge award.
#include "holds_nudges/nudge_award.hpp"

#include "machine/machine.hpp"

namespace plindle {

void award_nudges(Machine&) {}
void tick_pseudo_nudges(Machine&) {}
void tick_skill_nudges(Machine&) {}
void tick_addnudges(Machine&) {}
void tick_nudge_text(Machine&) {}

}  // namespace plindle
