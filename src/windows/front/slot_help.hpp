// What the player is told about the machine's front: the keys of the
// buttons, and a tooltip for every button and lamp.
#pragma once

#include <QString>
#include <optional>

#include "ground/slots.hpp"

namespace plindle {

// The button a key presses: Space or Enter Start, 1 2 3 the hold (nudge)
// buttons, C Cancel, S Streak, I Coins.
std::optional<SlotId> slot_for_key(int key);

// The first key of a button, as the keyboard names it ("Space", "1"); empty
// for a slot without one.
QString key_name(SlotId slot);

// What a slot is and does, with its key: "Start a game (Space)". Empty for
// the slots that are only decoration.
QString slot_tooltip(SlotId slot);

// What the display shows.
QString display_tooltip();

}  // namespace plindle
