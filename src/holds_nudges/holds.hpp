// Holds: the offer, the hold buttons, judging holds, Cancel and the hold advice.
#pragma once

namespace plindle {

struct Machine;

void decide_hold_offer(Machine& m);

}  // namespace plindle
