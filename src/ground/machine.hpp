// The machine: the state record with its timers, slots, display, menu and the
// platform hooks it calls. Procedures of every subsystem work on it.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "ground/cues.hpp"
#include "ground/hooks.hpp"
#include "ground/machine_state.hpp"
#include "ground/slots.hpp"
#include "ground/statistics_window.hpp"
#include "ground/tally.hpp"
#include "ground/timers.hpp"
#include "platform/random.hpp"
#include "platform/scheduler.hpp"

namespace plindle {

// How the display's text is made: a text as given, or a form with its
// figures. The machine keeps what it was asked to show and writes the text out
// only when a front end reads it: the simulator never does.
enum class DisplayForm : std::uint8_t {
  text,              // a text of its own
  literal,           // a text that lives as long as the program (kept by reference)
  bank_and_credits,  // the bank, sixteen spaces, the credits
  payment,           // the bank, five spaces, the win left to pay, five spaces, the credits
  win,               // ten spaces, the win
  won,               // "   YOU HAVE WON " and the win
  bonus,             // "        *", the bonus, " * "
  bonus_sum,         // "  ", the win, " +", the bonus, " : ", their sum
  nudges,            // "   YOU HAVE ", the nudges, " NUDGES"
};

// What every text of a form begins with, and whether money follows it.
struct DisplayFormStart {
  std::string_view prefix;
  bool money;
};
constexpr DisplayFormStart display_form_start(DisplayForm form) {
  switch (form) {
    case DisplayForm::bank_and_credits:
    case DisplayForm::payment: return {"", true};
    case DisplayForm::win: return {"          ", true};
    case DisplayForm::won: return {"   YOU HAVE WON ", true};
    case DisplayForm::bonus: return {"        *", true};
    case DisplayForm::bonus_sum: return {"  ", true};
    case DisplayForm::nudges: return {"   YOU HAVE ", false};
    default: return {"", false};
  }
}

// The one-line LED display: its text and colour (red in the low byte).
struct Display {
  std::string text;
  std::int32_t colour = 0;
};

// What changed since a front end last looked: what it has to redraw.
static_assert(kSlotCount <= 64, "the change set keeps one bit for each slot");
struct Changes {
  std::uint64_t slots = 0;       // one bit per SlotId whose image or enabled flag changed
  bool display = false;          // the display's text or colour
  bool menu = false;             // a menu check mark
  bool statistics = false;       // a box or button image of the Statistics window
  bool statistics_open = false;  // the Statistics window opened or closed (see stats.open)
  bool ended = false;            // Exit or the close box: the program ends
  bool any() const { return slots || display || menu || statistics || statistics_open || ended; }
  Changes& operator|=(const Changes& o) {
    slots |= o.slots;
    display |= o.display;
    menu |= o.menu;
    statistics |= o.statistics;
    statistics_open |= o.statistics_open;
    ended |= o.ended;
    return *this;
  }
};

struct Rules;
struct Machine;

// A timer's quiet ticks: where nobody looks or listens, the machine passes
// them in bulk instead of running them one by one. Such a tick draws nothing,
// starts or stops nothing and changes nothing the player reads: what it does
// follows from the fields as they stand (a reel's frame, the WINNER banner,
// the payment's 20p steps). The timer's other ticks (a draw, a step that
// starts or ends something) still run at their exact moments, and so does
// everything else.
struct QuietTicks {
  // How many of the timer's next ticks would be quiet, should nothing else
  // happen first (0: the next one may decide something).
  std::int64_t (*count)(const Machine&) = nullptr;
  // Does what n of those ticks would do to the fields and the display.
  void (*pass)(Machine&, std::int64_t n) = nullptr;
  // Timers whose ticks step one field, or read what another's change, share
  // a group (0: none); two of one group running together are never passed.
  std::uint8_t group = 0;
  bool display = false;  // the ticks write the display
  // The ticks change what a player reads (the credits, Start): passed only
  // for a player who waits for the timer to stop before doing anything.
  bool awaited = false;
};
// Quiet ticks for ever if nothing else happens (an animation that loops).
inline constexpr std::int64_t kQuietForever = std::int64_t{1} << 20;

// The rules of a machine before its start-up installs its own: every click,
// command and tick does nothing, and no timer has quiet ticks.
const Rules* inert_rules();

struct Machine : MachineState {
  Machine();

  // What each event does: the rules of play above the record, installed by
  // the machine's start-up. Until then (inert_rules) the record keeps its
  // state and clicks, commands and ticks do nothing. Never null.
  const Rules* rules = inert_rules();

  // --- Platform hooks, all optional (null: silent, No to every question) ---
  CueSink* cue_sink = nullptr;
  Dialogs* dialogs = nullptr;
  Shell* shell = nullptr;
  MachineFile* file = nullptr;  // game.dat: read at start-up, written at Exit

  // --- Timers ---
  Scheduler<kTimerCount> scheduler;
  bool running(TimerId t) const { return scheduler.enabled(static_cast<std::size_t>(t)); }
  void enable(TimerId t) { scheduler.enable(static_cast<std::size_t>(t)); }
  void disable(TimerId t) { scheduler.disable(static_cast<std::size_t>(t)); }
  Millis now() const { return scheduler.now(); }
  // Any timer of play runs: all but the lamps and the Statistics window's.
  bool play_running() const {
    return scheduler.running_mask() & ~(timers_of(TimerRole::lamps) | timers_of(TimerRole::stats));
  }
  // A game has not yet come back to Start: a timer of its sequence runs, or
  // nudges are left to spend.
  bool game_running() const {
    return (scheduler.running_mask() & timers_of(TimerRole::game)) != 0 || nudges > 0;
  }

  // Runs every tick due up to and including time t (virtual time).
  void advance_to(Millis t);
  void advance(Millis ms) { advance_to(now() + ms); }
  // Runs the next tick due at or before `limit`, passing the quiet ticks
  // before it; false when none is. (Inline: it is the simulator's every step.)
  bool step(Millis limit) {
    if (in_event_) return false;
    const std::uint64_t running = scheduler.running_mask();
    if (!(running & (running - 1))) {  // one timer runs (the common case), or none
      if (!running) return false;
      const auto id = static_cast<std::size_t>(std::countr_zero(running));
      if (!scheduler.deferred_mask()) {
        if (quiet_timers_ >> id & 1) return step_alone(id, limit);
        if (scheduler.due(id) > limit) return false;
      } else if (scheduler.due(id) > limit) {
        pass_quiet_ticks(limit, kTimerCount);
        return false;
      } else {
        pass_own_quiet_ticks(id);  // deferred after an event when others ran
      }
      scheduler.begin_tick(id);
      tick(static_cast<TimerId>(id));
      return true;
    }
    auto id = scheduler.next_due(limit);
    if (!id) {
      if (scheduler.deferred_mask()) pass_quiet_ticks(limit, kTimerCount);
      return false;
    }
    if (const std::uint64_t deferred = scheduler.deferred_mask()) {
      if (deferred == std::uint64_t{1} << *id)
        pass_own_quiet_ticks(*id);  // its own, all before it
      else if (!(deferred & (deferred - 1)))
        pass_other_quiet_ticks(static_cast<std::size_t>(std::countr_zero(deferred)), *id);
      else
        pass_quiet_ticks(scheduler.due(*id), *id);
    }
    scheduler.begin_tick(*id);
    tick(static_cast<TimerId>(*id));
    return true;
  }
  // The very next tick due at or before `limit`: a quiet one is passed alone.
  bool step_one(Millis limit);

  // --- Quiet ticks ---
  // Where nobody looks or listens (no pictures, no cue sink), the quiet ticks
  // of these timers are passed in bulk rather than run. Between events the
  // fields and the display are then what running every tick gives. (Virtual
  // time: step and advance_to pass them; the window's pump_realtime runs a
  // machine that looks, and never meets one.)
  void pass_quiet_ticks_of(std::uint64_t timers);
  // Defers every running timer's quiet ticks now (two of one group running
  // together: none). After an event a timer that runs alone is left
  // undeferred, its quiet ticks counted when the machine steps; step_one,
  // which takes them one by one, defers them first.
  void defer_quiet_ticks();
  // Quiet ticks passed other than by step_one.
  std::uint64_t passed_ticks = 0;
  // The timer of the last tick run (or passed alone by step_one).
  TimerId last_tick() const { return last_tick_; }
  // Real time: runs the timers due by `now` once each, rescheduling laggards from now.
  void pump_realtime(Millis now);
  // When the next tick falls due (Scheduler::kNever when no timer runs), so a
  // front end can arm one timer for it.
  Millis next_due() const { return scheduler.next_due_time(); }

  // --- One event at a time ---
  // A click, a menu command or a tick runs to its end before the next starts.
  // A front end may open a modal message box inside one (the Reset question),
  // whose event loop could deliver another: a click or command that arrives
  // then waits and runs when the running one ends; a tick due then is simply
  // due later (the front end's timer fires again).
  bool in_event() const { return in_event_; }

  // Everything that changed since the last call, for the front end to redraw.
  Changes take_changes();

  // --- Image slots: read here, changed only through show and enable ---
  // Whether anyone looks at the slots' pictures. A picture is read only to
  // choose the next picture (a flashing lamp, the logo, the nudge labels),
  // never by a rule of play, so a machine nobody looks at (the simulator's)
  // keeps none: show() then leaves the slots as they are. Enabled flags are
  // kept always: rules read them.
  bool pictures = true;
  const Slot& slot(SlotId s) const { return slots_[static_cast<std::size_t>(s)]; }
  bool shows(SlotId s, Image i) const { return slot(s).image == i; }
  void show(SlotId s, Image i) {
    if (!pictures) return;
    auto n = static_cast<std::size_t>(s);
    if (slots_[n].image != i) {
      slots_[n].image = i;
      changes_.slots |= std::uint64_t{1} << n;
    }
  }
  void enable(SlotId s) { set_enabled(s, true); }
  void disable(SlotId s) { set_enabled(s, false); }
  void set_enabled(SlotId s, bool on) {
    auto n = static_cast<std::size_t>(s);
    if (slots_[n].enabled != on) {
      slots_[n].enabled = on;
      changes_.slots |= std::uint64_t{1} << n;
    }
  }

  // --- Display: read here, changed only through the show_ calls and set_colour ---
  const Display& display() const {
    if (display_form_ != DisplayForm::text) compose_display();
    return display_;
  }
  // Whether the display shows this text, without writing out a form when the
  // answer is plain from its shape: a form's text has its money ('£' or '-')
  // right after its leading spaces.
  bool display_is(std::string_view text) const {
    switch (display_form_) {
      case DisplayForm::text: return display_.text == text;
      case DisplayForm::literal:  // mostly the very text shown: no need to compare letters
        return (display_literal_.data() == text.data() && display_literal_.size() == text.size()) ||
               display_literal_ == text;
      default: {
        // Money in the currency format begins with '£' or '-'.
        const auto [prefix, money] = display_form_start(display_form_);
        const std::size_t n = prefix.size();
        if (!text.starts_with(prefix)) return false;
        if (money && (text.size() <= n || (text[n] != '-' && text[n] != '\xC2'))) return false;
        return display().text == text;
      }
    }
  }
  // Any text (copied).
  void show_text(std::string_view text);
  // A text that lives as long as the program (a literal): kept by reference.
  void show_literal(std::string_view text) {
    display_form_ = DisplayForm::literal;
    display_literal_ = text;
    changes_.display = true;
  }
  // A form and its figures, in the order the form writes them (bank_and_credits:
  // bank, credits; payment: bank, win, credits; win, won: the win; bonus: the
  // bonus; bonus_sum: win, bonus, their sum; nudges: the nudges).
  void show_form(DisplayForm form, float a, float b = 0, float c = 0) {
    display_form_ = form;
    display_figures_ = {a, b, c};
    changes_.display = true;
  }
  void set_colour(std::int32_t colour);

  // --- Menu check marks ---
  void check(MenuId item, bool on) {
    auto& mark = checked_[static_cast<std::size_t>(item)];
    if (mark != on) changes_.menu = true;
    mark = on;
  }
  bool is_checked(MenuId item) const { return checked_[static_cast<std::size_t>(item)]; }

  // --- Message boxes (none shown without a front end; questions answer No) ---
  void warn(std::string_view text) {
    if (dialogs) dialogs->warning(text);
  }
  bool ask(std::string_view text, std::string_view title) {
    return dialogs && dialogs->question(text, title);
  }
  void tell(std::string_view text) {
    if (dialogs) dialogs->message(text);
  }

  // --- The Statistics window ---
  StatisticsWindow stats;
  // The Statistics window's boxes or buttons changed, or it opened or closed.
  void statistics_changed() { changes_.statistics = true; }
  void statistics_opened_or_closed() { changes_.statistics_open = true; }
  enum class StatsButton { reset, back };
  void click_statistics(StatsButton b);

  // The reel now spinning is the I LIKE IT spin-in's.
  bool spinning_in = false;

  // Coins clicked during a game: Start comes back with the credits once the game is over.
  bool coins_start_pending = false;

  // Whether this repeat offer's YES/NO cycle has shown an answer yet: a stop
  // made before then waits for the first answer instead of an earlier offer's.
  bool repeat_answer_shown = false;

  // --- Sound ---
  // Plays a cue only while `sound` is "on".
  void play(Cue cue);

  // --- Chance ---
  Random random;
  double day_start_seconds = 0;  // time of day at virtual time 0
  double time_of_day() const;
  // Reseeds from the clock, then Int(Rnd x n) + 1: 1..n with equal chances.
  std::int16_t draw(int n);

  // --- Words met outside play ---
  WordTable words;

  // --- Input ---
  // A click on a slot; a disabled button or a slot without a click does nothing.
  void click(SlotId s);
  // A menu command.
  void choose(MenuId item);
  // The window's close box: saves and ends like Exit.
  void close_window();

  // The last reel of a spin has stopped: the rules take the spin over.
  void spin_finished();

  // Counts of play events, for reports.
  Tally tally;

  // Set by Exit and the close box; a front end stops feeding events after it.
  bool ended = false;

 private:
  void run_tick(TimerId id);

  enum class EventKind : std::uint8_t { click, choose, statistics, close };
  struct Event {
    EventKind kind;
    std::uint8_t what;
  };
  // Runs an input event now, or queues it when another event is running.
  void input(Event e);
  void dispatch(Event e);
  void tick(TimerId id) {
    last_tick_ = id;
    in_event_ = true;
    run_tick(id);
    in_event_ = false;
    run_pending();
    defer_after_event();
  }
  // The running timers' quiet ticks to come, deferred after each event.
  void defer_after_event();
  void run_pending() {
    if (!pending_.empty()) run_waiting();
  }
  // The one running timer, whose quiet ticks are counted here rather than
  // deferred after each event: passed, then its next tick runs.
  bool step_alone(std::size_t id, Millis limit);
  // Its next tick that is not quiet comes after `limit`: the n quiet ticks
  // before it are deferred, and those up to the limit passed.
  [[gnu::noinline]] bool pass_alone_until(std::size_t id, std::int64_t n, Millis limit);
  // Passes the deferred ticks that come before timer `other`'s tick at time t
  // (kTimerCount: every one up to t).
  void pass_quiet_ticks(Millis t, std::size_t other);
  // Passes n of timer i's deferred ticks, the first ones.
  void pass_ticks(std::size_t i, std::int64_t n);
  // Passes a timer's own deferred ticks, all before its tick.
  void pass_own_quiet_ticks(std::size_t id);
  // Passes the deferred ticks of timer i, the only one deferred, that come
  // before the tick of another.
  void pass_other_quiet_ticks(std::size_t i, std::size_t other);
  // The rare paths of an event, out of line so that the common one stays
  // short: an event that waits for the running one, and the waiting ones run.
  [[gnu::noinline]] void wait_for_turn(Event e);
  [[gnu::noinline]] void run_waiting();

  std::array<Slot, kSlotCount> slots_{};
  // The display as last written out, and what it shows now when that is not
  // written out yet.
  mutable Display display_;
  mutable DisplayForm display_form_ = DisplayForm::text;
  std::string_view display_literal_;
  std::array<float, 3> display_figures_{};
  void compose_display() const;
  std::array<bool, kMenuCount> checked_{};
  bool in_event_ = false;
  bool ended_reported_ = false;
  std::vector<Event> pending_;
  Changes changes_;
  TimerId last_tick_ = TimerId::kCount;
  std::uint64_t quiet_timers_ = 0;  // the timers whose quiet ticks are passed
  // Those of them that step one field, by field.
  std::array<std::uint64_t, 3> quiet_groups_{};
};

// The rules of play, as the record calls them.
struct Rules {
  void (*press)(Machine&, SlotId);  // a click on an enabled button
  void (*command)(Machine&, MenuId);
  void (*statistics)(Machine&, Machine::StatsButton);
  void (*close)(Machine&);
  // The tick of each timer, in the order of the timer table (kept here, not
  // by pointer: one load less at every tick).
  std::array<void (*)(Machine&), kTimerCount> ticks{};
  void (*spin_finished)(Machine&);
  // Each timer's quiet ticks, in the order of the timer table (none where
  // count is null).
  std::array<QuietTicks, kTimerCount> quiet{};
};

inline bool Machine::step_alone(std::size_t id, Millis limit) {
  const QuietTicks& quiet = rules->quiet[id];
  const std::int64_t n = quiet.count(*this);
  // Its next tick that is not quiet; beyond the limit (rare) the quiet ones
  // before the limit are passed as deferred ones are.
  const Millis next = scheduler.due(id) + n * scheduler.interval(id);
  if (next > limit) return pass_alone_until(id, n, limit);
  if (n) {
    quiet.pass(*this, n);
    passed_ticks += static_cast<std::uint64_t>(n);
  }
  scheduler.begin_tick_at(id, next);
  tick(static_cast<TimerId>(id));
  return true;
}

inline void Machine::defer_after_event() {
  const std::uint64_t running = scheduler.running_mask();
  // One timer or none, nothing deferred (the common case): a lone timer's
  // quiet ticks are counted when the machine steps.
  if (!((running & (running - 1)) | scheduler.deferred_mask())) return;
  const std::uint64_t timers = running & quiet_timers_;
  if (!timers) return;
  if (timers & (timers - 1)) {
    defer_quiet_ticks();
    return;
  }
  const auto i = static_cast<std::size_t>(std::countr_zero(timers));
  scheduler.defer(i, rules->quiet[i].count(*this));
}

inline void Machine::pass_ticks(std::size_t i, std::int64_t n) {
  rules->quiet[i].pass(*this, n);
  scheduler.pass(i, n);
  passed_ticks += static_cast<std::uint64_t>(n);
}

inline void Machine::pass_own_quiet_ticks(std::size_t id) {
  pass_ticks(id, scheduler.deferred(id));
}

inline void Machine::pass_other_quiet_ticks(std::size_t i, std::size_t other) {
  const std::int64_t n = scheduler.deferred_before(i, scheduler.due(other), other);
  if (n > 0) pass_ticks(i, n);
}

inline void Machine::run_tick(TimerId id) {
  rules->ticks[static_cast<std::size_t>(id)](*this);
}

}  // namespace plindle
