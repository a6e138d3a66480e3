// Holds: the offer, the hold buttons, judging holds, Cancel and the hold advice.
#pragma once

namespace plindle {

struct Machine;

void decide_hold_offer(Machine& m);
// hold_reel1..3: a hold button nudges its reel while nudges are left, else holds it.
void hold_reel(Machine& m, int k);
void judge_holds(Machine& m);
void click_cancel(Machine& m);
void decide_hold_advice(Machine& m);

}  // namespace plindle
