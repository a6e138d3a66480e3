// The machine's books on the Statistics window: the boxes each refresh
// writes, the flashing Reset and Return buttons, Reset itself.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "ground/statistics_window.hpp"

namespace plindle {

struct Machine;

// Game menu "Statistics": opens the window, or brings it to the front.
void open_statistics(Machine& m);
void tick_percentagetimer(Machine& m);
void tick_statistics_flash(Machine& m);
// Reset (Picture1), after the question box: reset_books.
void click_reset(Machine& m);
// The books a Reset leaves: £100 in and £80 out (the 80% target met), a full
// hopper of £125, and nothing in the cashbox, the Drift or the Streak Pot.
void reset_books(Machine& m);
// Return (picture2): closes the window; its timers stop with it.
void click_return(Machine& m);

}  // namespace plindle
