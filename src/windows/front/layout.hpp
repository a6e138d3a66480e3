// The machine window's layout: where each slot and the display stand in the
// client area at 100%. The engine knows the slots by name; their places are
// the view's.
#pragma once

#include "ground/slots.hpp"

namespace plindle {

struct SlotRect {
  int left, top, width, height;
};

// Place and size of a slot in the client area at 100%.
SlotRect slot_rect(SlotId slot);

// The display's place in the client area at 100%.
inline constexpr SlotRect kDisplayRect{192, 72, 390, 29};
// The client area at 100%.
inline constexpr int kClientWidth = 792, kClientHeight = 554;

}  // namespace plindle
