// The machine record's own work: one event at a time, ticks, slots, display,
// sound and chance. What an event does is the rules', installed from above.
#include "ground/machine.hpp"

#include <bit>
#include <cmath>

#include "platform/format.hpp"

namespace plindle {

namespace {

void do_nothing(Machine&) {}
void no_press(Machine&, SlotId) {}
void no_command(Machine&, MenuId) {}
void no_statistics(Machine&, Machine::StatsButton) {}

constexpr Rules make_inert_rules() {
  Rules r{no_press, no_command, no_statistics, do_nothing, {}, do_nothing, {}};
  r.ticks.fill(do_nothing);
  return r;
}

constexpr Rules kInertRules = make_inert_rules();

}  // namespace

const Rules* inert_rules() {
  return &kInertRules;
}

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
    wait_for_turn(e);
    return;
  }
  in_event_ = true;
  dispatch(e);
  in_event_ = false;
  run_pending();
  defer_after_event();
}

void Machine::pass_quiet_ticks_of(std::uint64_t timers) {
  quiet_timers_ = 0;
  quiet_groups_ = {};
  if (pictures || cue_sink) return;
  for (std::size_t i = 0; i < kTimerCount; ++i) {
    const QuietTicks& q = rules->quiet[i];
    if (!q.count || !(timers >> i & 1)) continue;
    quiet_timers_ |= std::uint64_t{1} << i;
    if (q.group > 0 && q.group <= quiet_groups_.size())
      quiet_groups_[q.group - 1] |= std::uint64_t{1} << i;
    else if (q.group != 0)
      quiet_timers_ &= ~(std::uint64_t{1} << i);  // a group beyond those kept: never passed
  }
  defer_quiet_ticks();
}

bool Machine::pass_alone_until(std::size_t id, std::int64_t n, Millis limit) {
  if (n > 0) {
    scheduler.defer(id, n);
    pass_quiet_ticks(limit, kTimerCount);
  }
  return false;
}

bool Machine::step_one(Millis limit) {
  if (in_event_) return false;
  if (!scheduler.deferred_mask()) defer_quiet_ticks();  // a lone timer's, counted at a step
  const std::size_t first = scheduler.first_deferred();
  const Millis when =
      first == kTimerCount ? Scheduler<kTimerCount>::kNever : scheduler.next_tick(first);
  auto id = scheduler.next_due(limit);
  const bool quiet_first =
      first != kTimerCount && when <= limit &&
      (!id || when < scheduler.due(*id) || (when == scheduler.due(*id) && first < *id));
  if (!quiet_first) return step(limit);
  rules->quiet[first].pass(*this, 1);
  scheduler.pass(first, 1);
  scheduler.set_now(when);
  last_tick_ = static_cast<TimerId>(first);
  return true;
}

void Machine::defer_quiet_ticks() {
  std::uint64_t timers = scheduler.running_mask() & quiet_timers_;
  const auto& table = rules->quiet;
  if (timers & (timers - 1)) {
    // Two running timers that step one field are left to tick.
    for (std::uint64_t group : quiet_groups_) {
      const std::uint64_t both = timers & group;
      if (both & (both - 1)) {
        for (std::uint64_t bits = both; bits; bits &= bits - 1)
          scheduler.defer(static_cast<std::size_t>(std::countr_zero(bits)), 0);
        timers &= ~both;
      }
    }
  }
  for (; timers; timers &= timers - 1) {
    auto i = static_cast<std::size_t>(std::countr_zero(timers));
    scheduler.defer(i, table[i].count(*this));
  }
}

void Machine::pass_quiet_ticks(Millis t, std::size_t other) {
  const auto& table = rules->quiet;
  // The deferred ticks before the moment, timer by timer.
  struct Due {
    std::size_t timer;
    std::int64_t n;
  };
  std::array<Due, 4> due;
  std::size_t count = 0;
  int writers = 0;
  for (std::uint64_t bits = scheduler.deferred_mask(); bits; bits &= bits - 1) {
    auto i = static_cast<std::size_t>(std::countr_zero(bits));
    const std::int64_t n = scheduler.deferred_before(i, t, other);
    if (n == 0) continue;
    writers += table[i].display;
    if (count == due.size()) {
      writers = 2;  // more than kept here: passed in turn below
      break;
    }
    due[count++] = {i, n};
  }
  if (writers <= 1) {
    // Quiet ticks of different timers touch different fields: each timer's
    // are passed at once.
    for (std::size_t k = 0; k < count; ++k) {
      const std::size_t i = due[k].timer;
      const Millis last = scheduler.next_tick(i) + (due[k].n - 1) * scheduler.interval(i);
      pass_ticks(i, due[k].n);
      scheduler.set_now(last);
    }
    return;
  }
  // Two timers write the display: their ticks are passed in the order they
  // fall due, each run up to the next tick of another.
  for (;;) {
    const std::size_t first = scheduler.first_deferred();
    if (first == kTimerCount || scheduler.deferred_before(first, t, other) == 0) return;
    const Millis when = scheduler.next_tick(first);
    Millis until = t;
    std::size_t before = other;
    for (std::uint64_t bits = scheduler.deferred_mask(); bits; bits &= bits - 1) {
      auto j = static_cast<std::size_t>(std::countr_zero(bits));
      const Millis v = scheduler.next_tick(j);
      if (j != first && (v < until || (v == until && j < before))) {
        until = v;
        before = j;
      }
    }
    const std::int64_t n = scheduler.deferred_before(first, until, before);
    pass_ticks(first, n);
    scheduler.set_now(when + (n - 1) * scheduler.interval(first));
  }
}

void Machine::wait_for_turn(Event e) {
  pending_.push_back(e);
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

namespace {

constexpr double kDay = 86400;

// A time a day or more from the first midnight: whole days taken off. The
// remainder is representable, so the subtraction is exact, as fmod is. (Out
// of line, so that a draw saves no registers.)
[[gnu::noinline]] double time_in_a_later_day(double t) {
  double r = t - std::floor(t / kDay) * kDay;
  if (r < 0) r += kDay;
  if (r >= kDay) r -= kDay;
  return r;
}

}  // namespace

double Machine::time_of_day() const {
  const double t = day_start_seconds + static_cast<double>(now()) / 1000.0;
  if (t >= 0 && t < kDay) return t;  // within the first day: fmod would give t itself
  return time_in_a_later_day(t);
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
  if (ended) return;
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
  rules->spin_finished(*this);
}

}  // namespace plindle
