// The cash ladder and the cash-win presentation.
#pragma once

namespace plindle {

struct Machine;

void darken_cash_ladder(Machine& m);
void light_cash_ladder(Machine& m);
void tick_cash_win(Machine& m);

// The pence of a win written as money with two decimals (1.60 gives 60).
int pence_of(float pounds);

}  // namespace plindle
