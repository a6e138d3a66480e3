// The cash ladder and the cash-win presentation.
#pragma once

#include <cstdint>

namespace plindle {

struct Machine;

void darken_cash_ladder(Machine& m);
void light_cash_ladder(Machine& m);
void tick_cash_win(Machine& m);
// The banner's turns before its last frame, once Start is dark and the holds
// are off.
std::int64_t quiet_cash_win(const Machine& m);
void pass_cash_win(Machine& m, std::int64_t n);

// The pence of a win written as money with two decimals (1.60 gives 60).
int pence_of(float pounds);

}  // namespace plindle
