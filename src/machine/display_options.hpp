// The player's options: sound, reel-spin speed, display colour and the
// flashing logo.
#pragma once

#include <array>
#include <cstdint>

#include "ground/slots.hpp"

namespace plindle {

struct Machine;

struct LedColour {
  MenuId item;
  std::int32_t value;  // red in the low byte
};

// Options 1..6 (index 0 is option 1).
constexpr std::array<LedColour, 6> kLedColours = {{
    {MenuId::redled, 255},
    {MenuId::pled, 16744703},
    {MenuId::pinkled, 8421631},
    {MenuId::blueled, 16776960},
    {MenuId::yelled, 65535},
    {MenuId::gled, 8454016},
}};

// Sets led_colour to option 1..6, the display colour and the check marks.
void choose_led_colour(Machine& m, int option);
void choose_sound(Machine& m, bool on);
void choose_reelspin(Machine& m, int mode);
void choose_flashing_logo(Machine& m, bool on);

}  // namespace plindle
