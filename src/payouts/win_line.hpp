// Judging the win line: the pay table and the streak rule.
#pragma once

namespace plindle {

struct Machine;

void evaluate_win_line(Machine& m);

}  // namespace plindle
