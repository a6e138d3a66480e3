// Judging the win line.
#include "payouts/win_line.hpp"

#include "machine/machine.hpp"

namespace plindle {

// The pay table and the streak rule come with the wins and payouts.
void evaluate_win_line(Machine&) {}

}  // namespace plindle
