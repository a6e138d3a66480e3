// Holds: the offer, the hold buttons, judging holds, Cancel and the hold advice.
#pragma once

namespace plindle {

struct Machine;

void decide_hold_offer(Machine& m);
// Holds reel k when holds are offered and it is not held yet.
void hold_reel(Machine& m, int k);
void judge_holds(Machine& m);
void click_cancel(Machine& m);
void decide_hold_advice(Machine& m);
// No hold offered, no reel held, the hold lamps dark.
void clear_holds(Machine& m);

}  // namespace plindle
