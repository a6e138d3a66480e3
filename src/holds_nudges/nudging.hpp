// Nudging a reel with the hold buttons, and the end of nudging.
#pragma once

namespace plindle {

struct Machine;

// nudge_reel1..3: one step back along the strip, redraw, judge the line.
// hold1..3: a hold button nudges its reel while nudges are left, else holds it.
void click_hold(Machine& m, int k);
void nudge_reel(Machine& m, int k);
void tick_nudgetimer(Machine& m);

}  // namespace plindle
