// The machine: event routing, ticks, slots, display, sound and chance.
#include "ground/machine.hpp"

#include <cmath>

#include "holds_nudges/holds.hpp"
#include "machine/credits.hpp"
#include "machine/display_options.hpp"
#include "machine/game_cycle.hpp"
#include "machine/start_up.hpp"
#include "machine/timer_dispatch.hpp"
#include "payouts/repeat_chance.hpp"
#include "payouts/statistics.hpp"

namespace plindle {

Machine::Machine() : scheduler(timer_intervals()) {
  display.text.reserve(128);
}

// A timer with no handler ticks as a no-op.
void Machine::run_tick(TimerId id) {
  if (TimerHandler h = timer_handler(id)) h(*this);
}

// Runs at most one tick due by limit. It refuses inside an event, so a tick never runs nested in
// another handler.
bool Machine::step(Millis limit) {
  if (in_event_) return false;
  auto id = scheduler.next_due(limit);
  if (!id) return false;
  scheduler.begin_tick(*id);
  tick(static_cast<TimerId>(*id));
  return true;
}

// Unlike pump_realtime, a repeating timer may tick several times here if it falls due again before
// t; the clock is then set to t.
void Machine::advance_to(Millis t) {
  if (in_event_) return;
  while (!ended && step(t)) {
  }
  scheduler.set_now(t);
}

void Machine::pump_realtime(Millis t) {
  // Inside a running event (a message box's own event loop) the ticks wait:
  // they are still due when it ends, and the front end's timer fires again.
  if (in_event_) return;
  // Each timer due by now ticks once; ticks run in due order.
  std::array<bool, kTimerCount> ticked{};
  // The ticked flags stop the loop at the first timer that would tick a second time, so a late
  // host timer does not replay missed ticks.
  while (!ended) {
    auto id = scheduler.next_due(t);
    if (!id || ticked[*id]) break;
    ticked[*id] = true;
    scheduler.begin_tick_realtime(*id, t);
    tick(static_cast<TimerId>(*id));
  }
  scheduler.set_now(t);
}

void Machine::input(Event e) {
  // Events arriving while an event or tick runs, such as from a message box's own loop, are queued
  // rather than run nested.
  if (in_event_) {
    pending_.push_back(e);
    return;
  }
  in_event_ = true;
  dispatch(e);
  in_event_ = false;
  run_pending();
}

void Machine::tick(TimerId id) {
  // The flag is set around the handler so any input it causes queues and runs after it, through
  // run_pending.
  in_event_ = true;
  run_tick(id);
  in_event_ = false;
  run_pending();
}

// Events that arrived during the last one run now, in the order they came.
void Machine::run_pending() {
  // Each event is removed before it runs, so events it queues in turn are taken by this same loop
  // in arrival order.
  while (!pending_.empty()) {
    Event e = pending_.front();
    pending_.erase(pending_.begin());
    input(e);
  }
}

// Returns the changes gathered since the last call and starts a fresh set; the end is reported
// once only.
Changes Machine::take_changes() {
  Changes c = changes_;
  if (ended && !ended_reported_) {
    c.ended = true;
    ended_reported_ = true;
  }
  changes_ = Changes{};
  return c;
}

void Machine::show(SlotId s, Image i) {
  auto n = static_cast<std::size_t>(s);
  // The slot's bit in the change mask is set only when the image really changes, so redrawing the
  // same image reports nothing.
  if (slots[n].image != i) {
    slots[n].image = i;
    changes_.slots |= std::uint64_t{1} << n;
  }
}

void Machine::set_enabled(SlotId s, bool on) {
  auto n = static_cast<std::size_t>(s);
  if (slots[n].enabled != on) {
    slots[n].enabled = on;
    changes_.slots |= std::uint64_t{1} << n;
  }
}

void Machine::show_text(std::string_view text) {
  // Unlike show, the display is marked changed even when the text is the same.
  display.text.assign(text);
  changes_.display = true;
}

void Machine::set_colour(std::int32_t colour) {
  display.colour = colour;
  changes_.display = true;
}

void Machine::play(Cue cue) {
  // Cues play only with sound on and a cue sink given.
  if (sound == Word::on && cue_sink) cue_sink->play(cue);
}

double Machine::time_of_day() const {
  // Seconds since midnight, wrapping at 86400: a day start of 86000 s and 500000 ms of machine
  // time give 86500, so 100.
  return std::fmod(day_start_seconds + static_cast<double>(now()) / 1000.0, 86400.0);
}

std::int16_t Machine::draw(int n) {
  // Each draw reseeds from the time of day; with rnd() in [0, 1), floor(rnd*n)+1 lies in 1..n,
  // e.g. rnd 0.6 and n 5 give 4.
  random.reseed(time_of_day());
  return static_cast<std::int16_t>(std::floor(random.rnd() * n) + 1);
}

void Machine::click(SlotId s) {
  input({EventKind::click, static_cast<std::uint8_t>(s)});
}

void Machine::click_statistics(StatsButton b) {
  input({EventKind::statistics, static_cast<std::uint8_t>(b)});
}

void Machine::choose(MenuId item) {
  input({EventKind::choose, static_cast<std::uint8_t>(item)});
}

// Players close windows with the close box: the books of the run are saved.
void Machine::close_window() {
  input({EventKind::close, 0});
}

void Machine::dispatch(Event e) {
  // Once the machine has ended, every event is dropped.
  if (ended) return;
  switch (e.kind) {
    case EventKind::click: press(static_cast<SlotId>(e.what)); break;
    case EventKind::choose: command(static_cast<MenuId>(e.what)); break;
    case EventKind::statistics:
      static_cast<StatsButton>(e.what) == StatsButton::reset ? click_reset(*this)
                                                              : click_return(*this);
      break;
    case EventKind::close: exit_game(*this); break;
  }
}

void Machine::press(SlotId s) {
  // Presses on slots that are not buttons, or on disabled buttons, are ignored; Picture1 is the
  // Coins button.
  if (!is_button(s) || !slot(s).enabled) return;
  switch (s) {
    case SlotId::start: click_start(*this); break;
    case SlotId::Picture1: click_coins(*this); break;
    case SlotId::hold1: hold_reel(*this, 1); break;
    case SlotId::hold2: hold_reel(*this, 2); break;
    case SlotId::hold3: hold_reel(*this, 3); break;
    case SlotId::cancelbutton: click_cancel(*this); break;
    case SlotId::stopper: click_stopper(*this); break;
    default: break;
  }
}

void Machine::command(MenuId item) {
  // Menu items not listed are ignored; help and About need a shell.
  switch (item) {
    case MenuId::newgame: new_game(*this); break;
    case MenuId::statscreen: open_statistics(*this); break;
    case MenuId::exgam: exit_game(*this); break;
    case MenuId::soundon: choose_sound(*this, true); break;
    case MenuId::soundoff: choose_sound(*this, false); break;
    case MenuId::fre: choose_reelspin(*this, 1); break;
    case MenuId::sre: choose_reelspin(*this, 2); break;
    case MenuId::rre: choose_reelspin(*this, 3); break;
    case MenuId::redled: choose_led_colour(*this, 1); break;
    case MenuId::pled: choose_led_colour(*this, 2); break;
    case MenuId::pinkled: choose_led_colour(*this, 3); break;
    case MenuId::blueled: choose_led_colour(*this, 4); break;
    case MenuId::yelled: choose_led_colour(*this, 5); break;
    case MenuId::gled: choose_led_colour(*this, 6); break;
    case MenuId::flon: choose_flashing_logo(*this, true); break;
    case MenuId::floff: choose_flashing_logo(*this, false); break;
    case MenuId::condial:
      if (shell) shell->open_help();
      break;
    case MenuId::aboutdial:
      if (shell) shell->open_about();
      break;
    default: break;
  }
}

}  // namespace plindle
