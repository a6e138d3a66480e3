// The machine view for assistive technology. The view paints every part of
// the machine itself, so it tells a screen reader about them itself: one
// accessible child per part a player reads (the display, the lamps, the
// reels, the buttons), each with its name and state as spoken ("Start, lit",
// "Hold reel 2, held", "£3 lamp, lit", "Reel 1, cherry"), its tooltip, its
// place on the screen, and a press action for the buttons.
#pragma once

#include "machine/front_end.hpp"

namespace plindle {

class MachineView;

// Gives a view its keyboard focus ring and its accessible parts, which tell
// assistive technology what changes: a part's name or state, the display's
// text (the view's accessible_changes).
void make_accessible(MachineView* view);

}  // namespace plindle
