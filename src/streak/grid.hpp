// The streak grid: nine lamps lit by the S balls in the reel windows.
#pragma once

namespace plindle {

struct Machine;

void light_streak_squares(Machine& m);

}  // namespace plindle
