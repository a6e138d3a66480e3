// Display line and options.
#include "machine/display_options.hpp"

#include "ground/machine.hpp"
#include "platform/format.hpp"

namespace plindle {

void choose_led_colour(Machine& m, int option) {
  m.led_colour = static_cast<std::int16_t>(option);
  const LedColour& c = kLedColours[static_cast<std::size_t>(option - 1)];
  m.set_colour(c.value);
  for (const LedColour& other : kLedColours) m.check(other.item, other.item == c.item);
}

void choose_sound(Machine& m, bool on) {
  m.sound = on ? Word::on : Word::off;
  m.check(MenuId::soundon, on);
  m.check(MenuId::soundoff, !on);
}

// The item sets the mode and, as players expect of a menu, moves the check
// mark to itself.
void choose_reelspin(Machine& m, int mode) {
  m.reelspin_mode = static_cast<std::int16_t>(mode);
  m.check(MenuId::fre, mode == 1);
  m.check(MenuId::sre, mode == 2);
  m.check(MenuId::rre, mode == 3);
}

// The logo option is saved with the machine; the items switch it at once.
void choose_flashing_logo(Machine& m, bool on) {
  m.flashing_logo = on ? Word::yes : Word::no;
  m.check(MenuId::flon, on);
  m.check(MenuId::floff, !on);
}

}  // namespace plindle
