// Holds.
#include "holds_nudges/holds.hpp"

#include "machine/machine.hpp"

namespace plindle {

void decide_hold_offer(Machine&) {}
void hold_reel(Machine&, int) {}
void judge_holds(Machine&) {}
void click_cancel(Machine&) {}
void decide_hold_advice(Machine&) {}

}  // namespace plindle
