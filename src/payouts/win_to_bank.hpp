// The bonus win and the payment of a win into the bank.
#pragma once

namespace plindle {

struct Machine;

void tick_bonus_win(Machine& m);
void tick_wintobank(Machine& m);

// Money Out as a percentage of Money In, worked out in single precision.
// Keeps the last value while Money In is not above 0.
void update_actual_percent(Machine& m);

}  // namespace plindle
