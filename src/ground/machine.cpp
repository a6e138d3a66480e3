// The machine record's own work: one event at a time, ticks, slots, display,
// sound and chance. What an event does is the rules', installed from above.
#include "ground/machine.hpp"

#include <cmath>

#include "platform/format.hpp"

namespace plindle {

Machine::Machine() : scheduler(timer_intervals()) {
  display_.text.reserve(128);
}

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
  if (in_event_) {
    pending_.push_back(e);
    return;
  }
  in_event_ = true;
  dispatch(e);
  in_event_ = false;
  run_pending();
}

// Events that arrived during the last one run now, in the order they came.
void Machine::run_waiting() {
  while (!pending_.empty()) {
    Event e = pending_.front();
    pending_.erase(pending_.begin());
    input(e);
  }
}

Changes Machine::take_changes() {
  Changes c = changes_;
  if (ended && !ended_reported_) {
    c.ended = true;
    ended_reported_ = true;
  }
  changes_ = Changes{};
  return c;
}

void Machine::show_text(std::string_view text) {
  display_form_ = DisplayForm::text;
  display_.text.assign(text);
  changes_.display = true;
}

void Machine::compose_display() const {
  const auto [a, b, c] = display_figures_;
  Line line;
  switch (display_form_) {
    case DisplayForm::text: return;
    case DisplayForm::literal: line << display_literal_; break;
    case DisplayForm::bank_and_credits:
      line << money(a);
      line.append_spaces(16);
      line << plain(b);
      break;
    case DisplayForm::payment:
      line << money(a);
      line.append_spaces(5);
      line << money(b);
      line.append_spaces(5);
      line << plain(c);
      break;
    case DisplayForm::win:
      line.append_spaces(10);
      line << money(a);
      break;
    case DisplayForm::won: line << "   YOU HAVE WON " << money(a); break;
    case DisplayForm::bonus: line << "        *" << money(a) << " * "; break;
    case DisplayForm::bonus_sum:
      line << "  " << money(a) << " +" << money(b) << " : " << money(c);
      break;
    case DisplayForm::nudges: line << "   YOU HAVE " << plain(a) << " NUDGES"; break;
  }
  display_.text.assign(line);
  display_form_ = DisplayForm::text;
}

void Machine::set_colour(std::int32_t colour) {
  display_.colour = colour;
  changes_.display = true;
}

void Machine::play(Cue cue) {
  if (sound == Word::on && cue_sink) cue_sink->play(cue);
}

double Machine::time_of_day() const {
  constexpr double kDay = 86400;
  double t = day_start_seconds + static_cast<double>(now()) / 1000.0;
  if (t >= 0 && t < kDay) return t;  // within the first day: fmod would give t itself
  // Whole days taken off; the remainder is representable, so the
  // subtraction is exact, as fmod is.
  double r = t - std::floor(t / kDay) * kDay;
  if (r < 0) r += kDay;
  if (r >= kDay) r -= kDay;
  return r;
}

std::int16_t Machine::draw(int n) {
  random.reseed(time_of_day());
  return static_cast<std::int16_t>(random.one_to(n));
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
  if (ended || !rules) return;
  switch (e.kind) {
    case EventKind::click: {
      auto s = static_cast<SlotId>(e.what);
      if (is_button(s) && slot(s).enabled) rules->press(*this, s);
      break;
    }
    case EventKind::choose: rules->command(*this, static_cast<MenuId>(e.what)); break;
    case EventKind::statistics: rules->statistics(*this, static_cast<StatsButton>(e.what)); break;
    case EventKind::close: rules->close(*this); break;
  }
}

void Machine::spin_finished() {
  if (rules) rules->spin_finished(*this);
}

}  // namespace plindle
