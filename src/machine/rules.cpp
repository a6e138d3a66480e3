// The rules of play as the machine record calls them: what a click on each
// button, each menu command, each tick and the end of a spin do.
#include "machine/rules.hpp"

#include "ground/machine.hpp"
#include "holds_nudges/holds.hpp"
#include "holds_nudges/nudging.hpp"
#include "machine/credits.hpp"
#include "machine/display_options.hpp"
#include "machine/exit.hpp"
#include "machine/game_cycle.hpp"
#include "machine/timer_dispatch.hpp"
#include "payouts/repeat_chance.hpp"
#include "payouts/statistics.hpp"

namespace plindle {

namespace {

void press(Machine& m, SlotId s) {
  switch (s) {
    case SlotId::start: click_start(m); break;
    case SlotId::Picture1: click_coins(m); break;
    case SlotId::hold1: click_hold(m, 1); break;
    case SlotId::hold2: click_hold(m, 2); break;
    case SlotId::hold3: click_hold(m, 3); break;
    case SlotId::cancelbutton: click_cancel(m); break;
    case SlotId::stopper: click_stopper(m); break;
    default: break;
  }
}

void command(Machine& m, MenuId item) {
  switch (item) {
    case MenuId::newgame: new_game(m); break;
    case MenuId::statscreen: open_statistics(m); break;
    case MenuId::exgam: exit_game(m); break;
    case MenuId::soundon: choose_sound(m, true); break;
    case MenuId::soundoff: choose_sound(m, false); break;
    case MenuId::fre: choose_reelspin(m, 1); break;
    case MenuId::sre: choose_reelspin(m, 2); break;
    case MenuId::rre: choose_reelspin(m, 3); break;
    case MenuId::redled: choose_led_colour(m, 1); break;
    case MenuId::pled: choose_led_colour(m, 2); break;
    case MenuId::pinkled: choose_led_colour(m, 3); break;
    case MenuId::blueled: choose_led_colour(m, 4); break;
    case MenuId::yelled: choose_led_colour(m, 5); break;
    case MenuId::gled: choose_led_colour(m, 6); break;
    case MenuId::flon: choose_flashing_logo(m, true); break;
    case MenuId::floff: choose_flashing_logo(m, false); break;
    case MenuId::condial:
      if (m.shell) m.shell->open_help();
      break;
    case MenuId::aboutdial:
      if (m.shell) m.shell->open_about();
      break;
    default: break;
  }
}

void statistics(Machine& m, Machine::StatsButton b) {
  b == Machine::StatsButton::reset ? click_reset(m) : click_return(m);
}

// Players close windows with the close box: the books of the run are saved.
void close(Machine& m) {
  exit_game(m);
}

}  // namespace

const Rules& machine_rules() {
  // The tables are copied in (one load less at every tick), on first use.
  static const Rules rules{press,          command,     statistics, close,
                           kTimerHandlers, finish_spin, kQuietTicks};
  return rules;
}

}  // namespace plindle
