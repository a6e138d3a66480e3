// The machine window's layout table.
#include "windows/front/layout.hpp"

#include <array>
#include <iterator>

namespace plindle {

namespace {

// Pairs a slot with its rectangle (left, top, width, height in pixels at 100%), so that the table
// below can be checked against the order of SlotId at compile time.
struct SlotPlace {
  SlotId slot;
  SlotRect rect;
};

// Pixels of the 792 x 554 client area, in slot order (later slots lie over
// earlier ones).
constexpr SlotPlace kLayout[] = {
    {SlotId::toplogo, {0, 0, 800, 115}},    {SlotId::Picture1, {608, 72, 65, 41}},
    {SlotId::Image1, {8, 128, 187, 189}},   {SlotId::grid1, {24, 144, 49, 49}},
    {SlotId::grid2, {80, 144, 49, 49}},     {SlotId::grid3, {136, 144, 49, 49}},
    {SlotId::grid4, {24, 200, 49, 49}},     {SlotId::grid5, {80, 200, 49, 49}},
    {SlotId::grid6, {136, 200, 49, 49}},    {SlotId::grid7, {24, 256, 49, 49}},
    {SlotId::grid8, {80, 256, 49, 49}},     {SlotId::grid9, {136, 256, 49, 49}},
    {SlotId::reel1, {200, 128, 119, 254}},  {SlotId::reel2, {320, 128, 119, 254}},
    {SlotId::reel3, {440, 128, 119, 254}},  {SlotId::nudgepanel, {568, 128, 214, 192}},
    {SlotId::Label1, {8, 320, 185, 57}},    {SlotId::nudgenow, {563, 328, 79, 47}},
    {SlotId::cash11, {648, 328, 127, 119}}, {SlotId::cash1, {8, 392, 63, 55}},
    {SlotId::cash2, {72, 392, 63, 55}},     {SlotId::cash3, {136, 392, 63, 55}},
    {SlotId::cash4, {200, 392, 63, 55}},    {SlotId::cash5, {264, 392, 63, 55}},
    {SlotId::cash6, {328, 392, 63, 55}},    {SlotId::cash7, {392, 392, 63, 55}},
    {SlotId::cash8, {456, 392, 63, 55}},    {SlotId::cash9, {520, 392, 63, 55}},
    {SlotId::cash10, {584, 392, 63, 55}},   {SlotId::image3, {8, 448, 769, 26}},
    {SlotId::Image2, {0, 480, 798, 88}},    {SlotId::cancelbutton, {48, 496, 86, 56}},
    {SlotId::hold1, {216, 496, 86, 56}},    {SlotId::hold2, {336, 496, 86, 56}},
    {SlotId::hold3, {456, 496, 86, 56}},    {SlotId::stopper, {568, 496, 86, 56}},
    {SlotId::start, {672, 496, 86, 56}},
};
// The build stops unless the table has exactly one row for each slot, so a slot added to SlotId
// without a row here, or a row too many, is caught at once.
static_assert(std::size(kLayout) == kSlotCount);

// Checks that row i holds the slot whose enum value is i. If two rows were swapped, the loop
// returns false at the first of them.
constexpr bool layout_in_slot_order() {
  for (std::size_t i = 0; i < kSlotCount; ++i)
    if (static_cast<std::size_t>(kLayout[i].slot) != i) return false;
  return true;
}
// With the size check above, this makes every SlotId value an index into kLayout that lands on
// that slot's own row.
static_assert(layout_in_slot_order());

}  // namespace

// Looks the rectangle up by the slot's enum value, with no search. The index is right only because
// of the two checks above, and it is valid only for values 0 to kSlotCount - 1.
SlotRect slot_rect(SlotId slot) {
  return kLayout[static_cast<std::size_t>(slot)].rect;
}

}  // namespace plindle
