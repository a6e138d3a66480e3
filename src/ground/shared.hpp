// Procedures every part of the machine shares: the display's resting line
// and the unlit streak grid.
#pragma once

namespace plindle {

struct Machine;

// The bank in the currency format, sixteen spaces, the credits.
void show_bank_and_credits(Machine& m);

// Every grid lamp unlit; the streak squares of the reels that are not held
// forget their colour.
void clear_streak_grid(Machine& m);

}  // namespace plindle
