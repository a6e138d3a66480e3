// The bonus win and the payment of a win into the bank.
#pragma once

#include <cstdint>

namespace plindle {

struct Machine;

void tick_bonus_win(Machine& m);
void tick_wintobank(Machine& m);
// The bonus's steps other than its last; the payment's flashing, its 20p
// steps and its closing steps before the last.
std::int64_t quiet_bonus_win(const Machine& m);
void pass_bonus_win(Machine& m, std::int64_t n);
std::int64_t quiet_wintobank(const Machine& m);
void pass_wintobank(Machine& m, std::int64_t n);

// Money Out as a percentage of Money In, worked out in single precision.
// Keeps the last value while Money In is not above 0.
void update_actual_percent(Machine& m);

}  // namespace plindle
