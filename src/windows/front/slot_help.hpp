// What the player is told about the machine's front: the keys of the
// buttons, and a tooltip for every button and lamp.
#pragma once

#include <QString>
#include <optional>

#include "ground/slots.hpp"

namespace plindle {

// The button a key presses in the key map in use (key_map.hpp); by default
// Space or Enter Start, 1 2 3 the hold (nudge) buttons, C Cancel, S Streak,
// I Coins.
std::optional<SlotId> slot_for_key(int key);

// The key of a button in the map in use, as the keyboard names it ("Space",
// "1"); Enter for a Start without a key of its own; empty for a slot without one.
QString key_name(SlotId slot);

// What a slot is and does, with its key in use: "Start a game (Space)". Empty for
// the slots that are only decoration.
QString slot_tooltip(SlotId slot);

// What the display shows.
QString display_tooltip();

}  // namespace plindle
