// The nudge award and its selectors.
#pragma once

namespace plindle {

struct Machine;

void award_nudges(Machine& m);
void tick_pseudo_nudges(Machine& m);
void tick_skill_nudges(Machine& m);
void tick_addnudges(Machine& m);
void tick_nudge_text(Machine& m);

}  // namespace plindle
