// Slot and menu tables: names, buttons, captions.
#include "ground/slots.hpp"

namespace plindle {

namespace {

constexpr std::array<std::string_view, kSlotCount> kSlotNames = {
#define PLINDLE_NAME(n) #n,
    PLINDLE_SLOTS(PLINDLE_NAME)
#undef PLINDLE_NAME
};

constexpr MenuItemInfo kMenu[] = {
#define PLINDLE_ITEM(n, menu, caption) {#n, menu, caption},
    PLINDLE_MENU(PLINDLE_ITEM)
#undef PLINDLE_ITEM
};

}  // namespace

// slot must be a real slot: SlotId::kCount would index one past the names.
std::string_view slot_name(SlotId slot) {
  return kSlotNames[static_cast<std::size_t>(slot)];
}

// A linear, case-sensitive search over the names, so "Start" finds nothing while "start" finds
// SlotId::start; an unknown name gives nullopt.
std::optional<SlotId> slot_by_name(std::string_view name) {
  for (std::size_t i = 0; i < kSlotCount; ++i)
    if (kSlotNames[i] == name) return static_cast<SlotId>(i);
  return std::nullopt;
}

// Only these seven slots answer clicks; the lamps, reels, grid, panels and logo all return false.
bool is_button(SlotId slot) {
  switch (slot) {
    case SlotId::Picture1:
    case SlotId::cancelbutton:
    case SlotId::hold1:
    case SlotId::hold2:
    case SlotId::hold3:
    case SlotId::stopper:
    case SlotId::start: return true;
    default: return false;
  }
}

// kMenu is filled from PLINDLE_MENU in the order MenuId is declared, so an id's number indexes its
// row; id must be below kMenuCount.
const MenuItemInfo& menu_item(MenuId id) {
  return kMenu[static_cast<std::size_t>(id)];
}

// Matches the item's name field, such as "soundon", not its caption; nullopt when no item has it.
std::optional<MenuId> menu_by_name(std::string_view name) {
  for (std::size_t i = 0; i < kMenuCount; ++i)
    if (kMenu[i].name == name) return static_cast<MenuId>(i);
  return std::nullopt;
}

}  // namespace plindle
