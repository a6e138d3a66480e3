// Slot and menu tables: names, places in the window, buttons, captions.
#include "ground/slots.hpp"

namespace plindle {

namespace {

constexpr std::array<std::string_view, kSlotCount> kSlotNames = {
#define PLINDLE_NAME(n) #n,
    PLINDLE_SLOTS(PLINDLE_NAME)
#undef PLINDLE_NAME
};

struct SlotLayout {
  SlotId slot;
  SlotRect rect;
  bool button;
};

// Pixels of the 792 x 554 client area.
constexpr SlotLayout kLayout[] = {
    {SlotId::toplogo, {0, 0, 800, 115}, false},
    {SlotId::Picture1, {608, 72, 65, 41}, true},
    {SlotId::Image1, {8, 128, 187, 189}, false},
    {SlotId::grid1, {24, 144, 49, 49}, false},
    {SlotId::grid2, {80, 144, 49, 49}, false},
    {SlotId::grid3, {136, 144, 49, 49}, false},
    {SlotId::grid4, {24, 200, 49, 49}, false},
    {SlotId::grid5, {80, 200, 49, 49}, false},
    {SlotId::grid6, {136, 200, 49, 49}, false},
    {SlotId::grid7, {24, 256, 49, 49}, false},
    {SlotId::grid8, {80, 256, 49, 49}, false},
    {SlotId::grid9, {136, 256, 49, 49}, false},
    {SlotId::reel1, {200, 128, 119, 254}, false},
    {SlotId::reel2, {320, 128, 119, 254}, false},
    {SlotId::reel3, {440, 128, 119, 254}, false},
    {SlotId::nudgepanel, {568, 128, 214, 192}, false},
    {SlotId::Label1, {8, 320, 185, 57}, false},
    {SlotId::nudgenow, {563, 328, 79, 47}, false},
    {SlotId::cash11, {648, 328, 127, 119}, false},
    {SlotId::cash1, {8, 392, 63, 55}, false},
    {SlotId::cash2, {72, 392, 63, 55}, false},
    {SlotId::cash3, {136, 392, 63, 55}, false},
    {SlotId::cash4, {200, 392, 63, 55}, false},
    {SlotId::cash5, {264, 392, 63, 55}, false},
    {SlotId::cash6, {328, 392, 63, 55}, false},
    {SlotId::cash7, {392, 392, 63, 55}, false},
    {SlotId::cash8, {456, 392, 63, 55}, false},
    {SlotId::cash9, {520, 392, 63, 55}, false},
    {SlotId::cash10, {584, 392, 63, 55}, false},
    {SlotId::image3, {8, 448, 769, 26}, false},
    {SlotId::Image2, {0, 480, 798, 88}, false},
    {SlotId::cancelbutton, {48, 496, 86, 56}, true},
    {SlotId::hold1, {216, 496, 86, 56}, true},
    {SlotId::hold2, {336, 496, 86, 56}, true},
    {SlotId::hold3, {456, 496, 86, 56}, true},
    {SlotId::stopper, {568, 496, 86, 56}, true},
    {SlotId::start, {672, 496, 86, 56}, true},
};
static_assert(std::size(kLayout) == kSlotCount);

constexpr bool layout_in_slot_order() {
  for (std::size_t i = 0; i < kSlotCount; ++i)
    if (static_cast<std::size_t>(kLayout[i].slot) != i) return false;
  return true;
}
static_assert(layout_in_slot_order());

constexpr MenuItemInfo kMenu[] = {
#define PLINDLE_ITEM(n, menu, caption) {#n, menu, caption, false},
    PLINDLE_MENU(PLINDLE_ITEM)
#undef PLINDLE_ITEM
};

constexpr bool separator_after(MenuId id) {
  switch (id) {
    case MenuId::statscreen:
    case MenuId::soundoff:
    case MenuId::rre:
    case MenuId::gled: return true;
    default: return false;
  }
}

}  // namespace

std::string_view slot_name(SlotId slot) {
  return kSlotNames[static_cast<std::size_t>(slot)];
}

std::optional<SlotId> slot_by_name(std::string_view name) {
  for (std::size_t i = 0; i < kSlotCount; ++i)
    if (kSlotNames[i] == name) return static_cast<SlotId>(i);
  return std::nullopt;
}

SlotId cash_slot(int k) {
  return k == 11 ? SlotId::cash11 : static_cast<SlotId>(static_cast<int>(SlotId::cash1) + k - 1);
}
SlotId grid_slot(int k) {
  return static_cast<SlotId>(static_cast<int>(SlotId::grid1) + k - 1);
}
SlotId reel_slot(int k) {
  return static_cast<SlotId>(static_cast<int>(SlotId::reel1) + k - 1);
}
SlotId hold_slot(int k) {
  return static_cast<SlotId>(static_cast<int>(SlotId::hold1) + k - 1);
}

SlotRect slot_rect(SlotId slot) {
  return kLayout[static_cast<std::size_t>(slot)].rect;
}
bool is_button(SlotId slot) {
  return kLayout[static_cast<std::size_t>(slot)].button;
}

const MenuItemInfo& menu_item(MenuId id) {
  static const auto items = [] {
    std::array<MenuItemInfo, kMenuCount> a{};
    for (std::size_t i = 0; i < kMenuCount; ++i) {
      a[i] = kMenu[i];
      a[i].separator_after = separator_after(static_cast<MenuId>(i));
    }
    return a;
  }();
  return items[static_cast<std::size_t>(id)];
}

std::optional<MenuId> menu_by_name(std::string_view name) {
  for (std::size_t i = 0; i < kMenuCount; ++i)
    if (kMenu[i].name == name) return static_cast<MenuId>(i);
  return std::nullopt;
}

}  // namespace plindle
