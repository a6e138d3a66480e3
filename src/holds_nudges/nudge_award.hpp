// The nudge award and its selectors.
#pragma once

namespace plindle {

struct Machine;

void award_nudges(Machine& m);

}  // namespace plindle
