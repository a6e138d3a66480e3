// The streak grid.
#include "streak/grid.hpp"

#include "machine/machine.hpp"

namespace plindle {

// The grid lamps come with the streak feature.
void light_streak_squares(Machine&) {}
void clear_streak_grid(Machine&) {}

}  // namespace plindle
