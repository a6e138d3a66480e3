// The image slots of the machine window and the machine's menu items.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "ground/images.hpp"

namespace plindle {

// The slots keep the machine's own names; what each shows or does:
//   toplogo       the title lettering at the top; flashes while a win is paid
//   Picture1      the Coins button: £1 of the bank becomes four credits
//   Image1        the frame around the streak grid
//   grid1..grid9  the streak grid's lamps, three rows of three
//   reel1..reel3  the reels; the middle row is the win line
//   nudgepanel    the lamps counting the nudges won (nudge0 when none)
//   Label1        the legend: what a streak pays by the colour of its S balls
//   nudgenow      the NUDGE NOW lamp, lit while nudges are there to play
//   cash1..cash11 the prize ladder's lamps, cash11 the jackpot
//   image3        the pay table: the winning lines and their prizes
//   Image2        the blue band across the foot, behind the buttons
//   cancelbutton  CANCEL: lets go of the holds
//   hold1..hold3  HOLD (or NUDGE) under each reel
//   stopper       STREAK: stops the nudge selector, answers a repeat chance
//   start         START: plays a game
// clang-format off
#define PLINDLE_SLOTS(X) \
  X(toplogo) X(Picture1) X(Image1) \
  X(grid1) X(grid2) X(grid3) X(grid4) X(grid5) X(grid6) X(grid7) X(grid8) X(grid9) \
  X(reel1) X(reel2) X(reel3) X(nudgepanel) X(Label1) X(nudgenow) \
  X(cash11) X(cash1) X(cash2) X(cash3) X(cash4) X(cash5) X(cash6) X(cash7) X(cash8) X(cash9) X(cash10) \
  X(image3) X(Image2) \
  X(cancelbutton) X(hold1) X(hold2) X(hold3) X(stopper) X(start)
// clang-format on

// In layout order: later slots lie over earlier ones.
enum class SlotId : std::uint8_t {
#define PLINDLE_ENUM(n) n,
  PLINDLE_SLOTS(PLINDLE_ENUM)
#undef PLINDLE_ENUM
      kCount
};
constexpr std::size_t kSlotCount = static_cast<std::size_t>(SlotId::kCount);

std::string_view slot_name(SlotId slot);
std::optional<SlotId> slot_by_name(std::string_view name);

// Slots of the ladder, the grid, the reels and the hold buttons by number.
constexpr SlotId cash_slot(int k) {  // 1..11
  return k == 11 ? SlotId::cash11 : static_cast<SlotId>(static_cast<int>(SlotId::cash1) + k - 1);
}
constexpr SlotId grid_slot(int k) {  // 1..9
  return static_cast<SlotId>(static_cast<int>(SlotId::grid1) + k - 1);
}
constexpr SlotId reel_slot(int k) {  // 1..3
  return static_cast<SlotId>(static_cast<int>(SlotId::reel1) + k - 1);
}
constexpr SlotId hold_slot(int k) {  // 1..3
  return static_cast<SlotId>(static_cast<int>(SlotId::hold1) + k - 1);
}

// Slots that take clicks.
bool is_button(SlotId slot);

// The Statistics window's two buttons as the console names them ("click
// stats.Picture1"), by Machine::StatsButton: Reset, then Return.
inline constexpr std::array<std::string_view, 2> kStatsButtonNames = {"stats.Picture1",
                                                                      "stats.picture2"};

struct Slot {
  Image image = Image::none;
  bool enabled = true;
  bool shows(Image i) const { return image == i; }
};

// clang-format off
#define PLINDLE_MENU(X) \
  X(newgame, "Game", "New") X(statscreen, "Game", "Statistics") X(exgam, "Game", "Exit") \
  X(soundon, "Options", "Sound On") X(soundoff, "Options", "Sound Off") \
  X(fre, "Options", "Fast Reelspin") X(sre, "Options", "Slow Reelspin") X(rre, "Options", "Random Reelspin") \
  X(redled, "Options", "Red") X(pled, "Options", "Purple") X(pinkled, "Options", "Pink") \
  X(blueled, "Options", "Blue") X(yelled, "Options", "Yellow") X(gled, "Options", "Green") \
  X(flon, "Options", "Flashing Logo On") X(floff, "Options", "Flashing Logo Off") \
  X(condial, "Help", "Contents") X(aboutdial, "Help", "About")
// clang-format on

enum class MenuId : std::uint8_t {
#define PLINDLE_ENUM(n, menu, caption) n,
  PLINDLE_MENU(PLINDLE_ENUM)
#undef PLINDLE_ENUM
      kCount
};
constexpr std::size_t kMenuCount = static_cast<std::size_t>(MenuId::kCount);

// The machine's menu items (the window lays them out with its own, access
// keys and separators in windows/front/key_map.cpp).
struct MenuItemInfo {
  std::string_view name, menu, caption;
};
const MenuItemInfo& menu_item(MenuId id);
std::optional<MenuId> menu_by_name(std::string_view name);

}  // namespace plindle
