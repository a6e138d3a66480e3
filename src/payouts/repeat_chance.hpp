// The repeat chance after a jackpot or a streak.
#pragma once

namespace plindle {

struct Machine;

void tick_start_repeatchance(Machine& m);
void click_stopper(Machine& m);
void tick_yes_no(Machine& m);
void tick_yes_no2(Machine& m);
void resolve_repeat(Machine& m);

}  // namespace plindle
