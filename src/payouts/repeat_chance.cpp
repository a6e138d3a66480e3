// The repeat chance.
#include "payouts/repeat_chance.hpp"

#include "machine/machine.hpp"

namespace plindle {

void tick_start_repeatchance(Machine&) {}
void click_stopper(Machine&) {}
void tick_yes_no(Machine&) {}
void tick_yes_no2(Machine&) {}
void resolve_repeat(Machine&) {}

}  // namespace plindle
