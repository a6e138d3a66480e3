// Nudging a reel with the hold buttons, and the end of nudging.
#pragma once

namespace plindle {

struct Machine;

// nudge_reel1..3: one step back along the strip, redraw, judge the line.
void nudge_reel(Machine& m, int k);
void tick_nudgetimer(Machine& m);

}  // namespace plindle
