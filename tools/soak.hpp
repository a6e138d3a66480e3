// The soak: a seeded random player pressing everything at random moments in
// virtual time, the invariants of the books, counters and reels checked after
// every event, and a player who answers the machine bringing the states it
// reaches back to rest. Shared by the soak tests and the plindle-soak program.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "machine/front_end.hpp"
#include "machine/saved_file.hpp"

namespace plindle::soak {

// ---------------------------------------------------------------------------
// Invariants

// The gap between a float and the next one away from zero: what one rounding
// of a sum into single precision can lose.
inline double ulp_of(float v) {
  float a = std::fabs(v);
  if (!std::isfinite(a)) return INFINITY;
  return static_cast<double>(std::nextafter(a, INFINITY)) - a;
}

struct CounterRange {
  std::string_view name;
  std::int16_t MachineState::*field;
  int lo, hi;
};

// Each counter's range as the machine's rules give it, from its value at
// start-up to the largest value it holds between two events.
inline constexpr CounterRange kCounterRanges[] = {
    {"streak_line", &MachineState::streak_line, 0, 50},
    {"winstreak_step", &MachineState::winstreak_step, 0, 20},
    {"streak_prize", &MachineState::streak_prize, 0, 11},
    {"pseudo_nudge_step", &MachineState::pseudo_nudge_step, 0, 5},
    {"nudge_mode", &MachineState::nudge_mode, 0, 3},
    {"spin_in_step", &MachineState::spin_in_step, 0, 12},
    {"bank_transfer_step", &MachineState::bank_transfer_step, 0, 5},
    {"repeat_timeout_step", &MachineState::repeat_timeout_step, 0, 170},
    {"good_holds", &MachineState::good_holds, 0, 3},
    {"bonus_win_step", &MachineState::bonus_win_step, 0, 16},
    {"repeat_phase", &MachineState::repeat_phase, 0, 2},
    {"repeat_step", &MachineState::repeat_step, 0, 10},
    {"anim_step", &MachineState::anim_step, 0, 25},
    {"nudges", &MachineState::nudges, 0, 5},
    {"nudge_roll", &MachineState::nudge_roll, 0, 2},
    {"add_nudge_step", &MachineState::add_nudge_step, 0, 6},
    {"flash_step", &MachineState::flash_step, 0, 6},
    {"bank_pay_step", &MachineState::bank_pay_step, 0, 10},
    {"bank_pay_end_step", &MachineState::bank_pay_end_step, 0, 10},
};

inline constexpr TimerId kReelTimers[] = {TimerId::reelspin1, TimerId::reelspin2,
                                          TimerId::reelspin3, TimerId::spinreel1,
                                          TimerId::spinreel2, TimerId::spinreel3};

inline int reel_timers_running(const Machine& m) {
  int n = 0;
  for (TimerId t : kReelTimers) n += m.running(t);
  return n;
}

// A money amount below zero by more than half a penny shows as a debt.
inline constexpr float kHalfPenny = 0.005f;

inline std::string describe(std::string_view what, double value) {
  char buf[64];
  std::snprintf(buf, sizeof buf, " = %.9g", value);
  return std::string(what) + buf;
}

// The invariants of the machine, checked after every event against the state
// after the one before.
class Invariants {
 public:
  explicit Invariants(const Machine& m)
      : start_led_colour_(m.led_colour), start_reelspin_mode_(m.reelspin_mode) {
    rebase(m);
  }

  // Hopper + CashBox + Money Out - Money In as the machine stands now: what
  // goes into the machine is in the Hopper or the CashBox or was paid out.
  static double books(const Machine& m) {
    return static_cast<double>(m.hopper) + m.cashbox + m.money_out - m.money_in;
  }

  // Start-up, and a Reset: the books take a new constant.
  void rebase(const Machine& m) { last_ = Snapshot::of(m); }

  // Empty when every invariant holds; else what broke.
  std::string check(const Machine& m) {
    Snapshot now = Snapshot::of(m);
    std::string broken = compare(m, now);
    last_ = now;
    return broken;
  }

 private:
  struct Snapshot {
    float hopper, cashbox, money_in, money_out;
    double books;
    std::array<std::int16_t, 3> pos;
    int reel_timers;
    static Snapshot of(const Machine& m) {
      return {m.hopper,
              m.cashbox,
              m.money_in,
              m.money_out,
              Invariants::books(m),
              {m.reel1_pos, m.reel2_pos, m.reel3_pos},
              reel_timers_running(m)};
    }
  };

  // What single precision may lose in one event: each total was rounded at
  // most once into single precision, by at most half its spacing (and the
  // double arithmetic before it by far less). A rounding can swallow a whole
  // stake: 0.25 added to a Hopper of 2^26 leaves it as it was.
  static double rounding(const Snapshot& a, const Snapshot& b) {
    auto half_ulp = [](float x, float y) {
      return 0.5 * ulp_of(std::max(std::fabs(x), std::fabs(y)));
    };
    return half_ulp(a.hopper, b.hopper) + half_ulp(a.cashbox, b.cashbox) +
           half_ulp(a.money_in, b.money_in) + half_ulp(a.money_out, b.money_out) + 1e-12;
  }

  std::string compare(const Machine& m, const Snapshot& now) const {
    // The books: constant but for the roundings of each event. (Their sum
    // bounds the drift from the constant, so no further check is needed.)
    double step = now.books - last_.books;
    if (std::fabs(step) > rounding(last_, now))
      return describe("Hopper + CashBox + Money Out - Money In moved in one event by", step);
    if (now.money_in < last_.money_in) return describe("Money In fell to", now.money_in);
    if (now.money_out < last_.money_out) return describe("Money Out fell to", now.money_out);

    if (m.bank < -kHalfPenny) return describe("bank below zero", m.bank);
    if (m.credits < 0) return describe("credits below zero", m.credits);
    if (std::isnan(m.bank) || std::isnan(m.credits)) return "bank or credits not a number";

    for (const CounterRange& c : kCounterRanges) {
      int v = m.*c.field;
      if (v < c.lo || v > c.hi) return describe(std::string(c.name) + " out of range", v);
    }
    if (m.led_colour != start_led_colour_ && (m.led_colour < 1 || m.led_colour > 6))
      return describe("led_colour out of range", m.led_colour);
    if (m.reelspin_mode != start_reelspin_mode_ && (m.reelspin_mode < 1 || m.reelspin_mode > 3))
      return describe("reelspin_mode out of range", m.reelspin_mode);
    if (!(m.bonus_pence >= 0 && m.bonus_pence <= 100))
      return describe("bonus_pence out of range", m.bonus_pence);
    if (!(m.bonus_amount >= 0 && m.bonus_amount < 1))
      return describe("bonus_amount out of range", m.bonus_amount);
    if (!(m.streak_total >= 0)) return describe("streak_total below zero", m.streak_total);

    if (now.reel_timers > 1) return describe("reel timers running at once", now.reel_timers);
    // A reel that moved stands on the strip; once a spin ends all three do.
    bool spin_ended = last_.reel_timers > 0 && now.reel_timers == 0;
    for (int k = 0; k < 3; ++k) {
      bool moved = now.pos[k] != last_.pos[k];
      if ((moved || spin_ended) && (now.pos[k] < 1 || now.pos[k] > 16))
        return describe("reel" + std::to_string(k + 1) + "_pos off the strip", now.pos[k]);
    }
    return {};
  }

  std::int16_t start_led_colour_, start_reelspin_mode_;
  Snapshot last_{};
};

// ---------------------------------------------------------------------------
// Rest and liveness

// Play has come back to rest: no timer of play runs, no nudge waits, and
// Start is enabled whenever credits remain.
inline bool at_rest(const Machine& m) {
  if (m.play_running() || m.nudges != 0) return false;
  return !(m.credits > 0) || m.slot(SlotId::start).enabled;
}

// A note of the machine's state for a report: what runs and what it holds.
inline std::string state_note(const Machine& m) {
  std::string s = "timers:";
  for (std::size_t i = 0; i < kTimerCount; ++i)
    if (m.running(static_cast<TimerId>(i))) {
      s += ' ';
      s += kTimerTable[i].name;
    }
  char buf[256];
  std::snprintf(buf, sizeof buf,
                "; credits=%g bank=%g nudges=%d start=%s held=%d%d%d hold_offer=%d "
                "repeat_kind=%d spin_in_due=%d",
                static_cast<double>(m.credits), static_cast<double>(m.bank), m.nudges,
                m.slot(SlotId::start).enabled ? "enabled" : "disabled", m.held1 == Word::yes,
                m.held2 == Word::yes, m.held3 == Word::yes, static_cast<int>(m.hold_offer),
                static_cast<int>(m.repeat_kind), static_cast<int>(m.spin_in_due));
  return s + buf;
}

// One input of a player.
struct Action {
  enum Kind : std::uint8_t { click, choose, stats_reset, stats_return } kind;
  std::uint8_t what = 0;  // SlotId or MenuId
  bool yes = false;       // the answer to the Reset question
};

// An input at a moment of virtual time, kept to write a reproduction.
struct Logged {
  Millis at;
  Action action;
};

// What a soak event looks like in the console's script language.
inline void append_script(std::string& out, Millis& clock, const Logged& e) {
  if (e.at > clock) out += "wait " + std::to_string(e.at - clock) + "\n";
  clock = e.at;
  switch (e.action.kind) {
    case Action::click:
      out += "click " + std::string(slot_name(static_cast<SlotId>(e.action.what))) + "\n";
      break;
    case Action::choose:
      out += "click " + std::string(menu_item(static_cast<MenuId>(e.action.what)).name) + "\n";
      break;
    case Action::stats_reset:
      out += std::string("answer ") + (e.action.yes ? "yes" : "no") + "\nclick stats.Picture1\n";
      break;
    case Action::stats_return: out += "click stats.picture2\n"; break;
  }
}

inline void apply(Machine& m, const Action& a) {
  switch (a.kind) {
    case Action::click: m.click(static_cast<SlotId>(a.what)); break;
    case Action::choose: m.choose(static_cast<MenuId>(a.what)); break;
    case Action::stats_reset: m.click_statistics(Machine::StatsButton::reset); break;
    case Action::stats_return: m.click_statistics(Machine::StatsButton::back); break;
  }
}

// What a player who answers the machine presses now, if anything: Start to
// stop a nudge selector, the Streak button to stop the repeat offer, a hold
// button to spend a nudge, Cancel to release a reel that waits on its hold.
inline std::optional<Action> answer(const Machine& m, int turn) {
  auto enabled = [&](SlotId s) { return m.slot(s).enabled; };
  if ((m.running(TimerId::skill_nudges) || m.running(TimerId::pseudo_nudges)) &&
      enabled(SlotId::start))
    return Action{Action::click, static_cast<std::uint8_t>(SlotId::start)};
  if (m.running(TimerId::yes_no) && enabled(SlotId::stopper) && m.repeat_pressed != Word::yes)
    return Action{Action::click, static_cast<std::uint8_t>(SlotId::stopper)};
  if (m.nudges > 0 && !m.running(TimerId::skill_nudges)) {
    for (int i = 0; i < 3; ++i) {
      SlotId hold = hold_slot((turn + i) % 3 + 1);
      if (enabled(hold)) return Action{Action::click, static_cast<std::uint8_t>(hold)};
    }
  }
  bool held = m.held1 == Word::yes || m.held2 == Word::yes || m.held3 == Word::yes;
  if (held && reel_timers_running(m) > 0 && enabled(SlotId::cancelbutton))
    return Action{Action::click, static_cast<std::uint8_t>(SlotId::cancelbutton)};
  return std::nullopt;
}

inline std::uint64_t repeats_taken(const Machine& m) {
  return m.tally.repeats_taken[0] + m.tally.repeats_taken[1];
}

struct Liveness {
  bool ok = false;
  Millis took = 0;              // virtual time to rest
  std::vector<Logged> presses;  // what the answering player pressed
  std::string note;             // the state where it gave up
};

// Two virtual minutes to rest, and twenty seconds more for each repeat taken
// on the way: a chain of repeats pays out prize after prize, and it is
// bounded by the credits (a jackpot repeat costs a quarter) and by the
// streak limits.
inline constexpr Millis kRestBudget = 120000;
inline constexpr Millis kPerRepeat = 20000;

// From a copy of the machine: the answering player and the timers, and
// nothing else, until play is at rest.
inline Liveness bring_to_rest(const Machine& from, Millis budget = kRestBudget) {
  Machine m = from;
  m.dialogs = nullptr;
  m.cue_sink = nullptr;
  m.shell = nullptr;
  m.file = nullptr;
  Liveness out;
  const Millis start = m.now();
  const std::uint64_t repeats = repeats_taken(m);
  int presses_without_tick = 0;
  for (int turn = 0;; ++turn) {
    if (at_rest(m)) {
      out.ok = true;
      out.took = m.now() - start;
      return out;
    }
    // Every answer changes what is asked; a few presses between ticks suffice.
    if (presses_without_tick < 8) {
      if (auto a = answer(m, turn)) {
        out.presses.push_back({m.now(), *a});
        apply(m, *a);
        ++presses_without_tick;
        continue;
      }
    }
    presses_without_tick = 0;
    Millis deadline = start + budget + kPerRepeat * static_cast<Millis>(repeats_taken(m) - repeats);
    if (m.ended || !m.step(deadline)) {
      out.took = m.now() - start;
      out.note = state_note(m);
      return out;
    }
  }
}

// ---------------------------------------------------------------------------
// Machine files to start from

struct StartBooks {
  std::string_view name;
  std::optional<std::string_view> file;  // game.dat's bytes; none: no file
};

// Books of every kind a machine file can bring: none, zero, ordinary, rich,
// negative, at the edges of single precision, a damaged file, odd options.
// Lines: Money In, Money Out, Last Win, Hopper, CashBox, Streak Pot, Drift,
// Take, (empty), reel 1..3, speed, sound, flashing logo, colour.
inline const std::array<StartBooks, 14> kStartBooks = {{
    {"no_file", std::nullopt},
    {"zero",
     "0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n\r\n1\r\n1\r\n1\r\n1\r\n\"on\"\r\n\"yes\"\r\n1\r\n"},
    {"after_reset",
     "100\r\n80\r\n0\r\n125\r\n0\r\n0\r\n0\r\n0\r\n\r\n5\r\n6\r\n7\r\n2\r\n\"off\"\r\n\"no\"\r\n4\r"
     "\n"},
    {"rich_drift",
     "1000\r\n700\r\n25\r\n125\r\n575\r\n60\r\n40\r\n50\r\n\r\n9\r\n15\r\n1\r\n1\r\n\"on\"\r\n\"yes"
     "\"\r\n"
     "6\r\n"},
    {"negative",
     "-100\r\n-50\r\n-3\r\n-1000\r\n-5\r\n-3\r\n-20\r\n-"
     "1\r\n\r\n16\r\n1\r\n8\r\n3\r\n\"on\"\r\n\"no\"\r\n"
     "2\r\n"},
    {"float_max",
     "3.402823E+38\r\n3.402823E+38\r\n25\r\n3.402823E+38\r\n3.402823E+38\r\n3.402823E+38\r\n"
     "3.402823E+38\r\n3.402823E+38\r\n\r\n2\r\n3\r\n4\r\n1\r\n\"on\"\r\n\"yes\"\r\n3\r\n"},
    {"float_max_out",
     "1\r\n3.402823E+38\r\n0\r\n-3.402823E+38\r\n0\r\n-3.402823E+38\r\n3.402823E+"
     "38\r\n0\r\n\r\n10\r\n"
     "14\r\n9\r\n1\r\n\"on\"\r\n\"yes\"\r\n5\r\n"},
    {"tiny",
     "1.401298E-45\r\n1.401298E-45\r\n1.401298E-45\r\n1.401298E-45\r\n-1.401298E-45\r\n"
     "1.401298E-45\r\n-1.401298E-45\r\n0\r\n\r\n12\r\n12\r\n12\r\n1\r\n\"on\"\r\n\"no\"\r\n1\r\n"},
    {"precision_edge",
     "16777216\r\n13421773\r\n2\r\n16777216\r\n16777216\r\n16777216\r\n16777216\r\n16777216\r\n\r\n"
     "1\r\n"
     "2\r\n3\r\n1\r\n\"on\"\r\n\"yes\"\r\n2\r\n"},
    {"repeat_chain",
     "10000000\r\n6900000\r\n25\r\n125\r\n0\r\n500\r\n1000\r\n0\r\n\r\n1\r\n1\r\n5\r\n1\r\n\"on\"\r"
     "\n"
     "\"no\"\r\n1\r\n"},
    {"boundaries",
     "100\r\n85.05\r\n1."
     "6\r\n125\r\n0\r\n0\r\n10\r\n0\r\n\r\n8\r\n9\r\n10\r\n1\r\n\"on\"\r\n\"yes\"\r\n"
     "1\r\n"},
    {"drift_bands",
     "50\r\n30\r\n2.4\r\n124.9\r\n0\r\n0."
     "2\r\n3\r\n0\r\n\r\n14\r\n15\r\n16\r\n3\r\n\"on\"\r\n\"yes\"\r\n"
     "1\r\n"},
    {"odd_options",
     "200\r\n160\r\n7\r\n125\r\n75\r\n1\r\n15\r\n10\r\n\r\n4\r\n4\r\n4\r\n0\r\n\"maybe\"\r\n\"perha"
     "ps\"\r\n"
     "7\r\n"},
    // Read up to the damage: the Hopper line holds a letter O.
    {"damaged",
     "250\r\n180\r\n5\r\n12O\r\n3\r\n2\r\n1\r\n0\r\n\r\n3\r\n3\r\n3\r\n1\r\n\"on\"\r\n\"yes\"\r\n1"
     "\r\n"},
}};

// game.dat as bytes in memory: read at start-up, never written.
class BooksFile : public MachineFile {
 public:
  explicit BooksFile(std::string_view bytes) : bytes_(bytes) {}
  bool read(Machine& m) override { return read_saved_values(bytes_, m); }
  bool write(const Machine&, std::string&) override { return true; }

 private:
  std::string bytes_;
};

// ---------------------------------------------------------------------------
// The random player

// Answers every question Yes or No as told, and counts the Yes answers (a
// Yes to the Reset question gives the books a new constant).
class Answers : public Dialogs {
 public:
  void warning(std::string_view) override { ++warnings; }
  bool question(std::string_view, std::string_view) override {
    if (next_yes) ++yes_given;
    return next_yes;
  }
  void message(std::string_view) override {}
  bool next_yes = false;
  std::uint64_t yes_given = 0;
  std::uint64_t warnings = 0;
};

// Every button and every menu item but Exit, with the weights that keep
// games going while everything else is pressed often enough.
inline std::vector<std::pair<Action, int>> player_actions() {
  auto click = [](SlotId s) { return Action{Action::click, static_cast<std::uint8_t>(s)}; };
  auto choose = [](MenuId i) { return Action{Action::choose, static_cast<std::uint8_t>(i)}; };
  std::vector<std::pair<Action, int>> a = {
      {click(SlotId::start), 300},       {click(SlotId::hold1), 70},
      {click(SlotId::hold2), 70},        {click(SlotId::hold3), 70},
      {click(SlotId::cancelbutton), 30}, {click(SlotId::stopper), 50},
      {click(SlotId::Picture1), 20},     {choose(MenuId::newgame), 3},
      {choose(MenuId::statscreen), 8},   {{Action::stats_reset}, 6},
      {{Action::stats_return}, 6},
  };
  for (std::size_t i = 0; i < kMenuCount; ++i) {
    auto id = static_cast<MenuId>(i);
    if (id == MenuId::newgame || id == MenuId::statscreen || id == MenuId::exgam) continue;
    a.push_back({choose(id), 2});
  }
  return a;
}

class RandomPlayer {
 public:
  explicit RandomPlayer(std::uint64_t seed) : rng_(seed), actions_(player_actions()) {
    for (auto& [a, w] : actions_) total_ += w;
  }

  // One press in three is a player's sensible one, so that the features
  // that need a plan (three good holds, a jackpot and its repeat) come up;
  // the rest are pressed blindly.
  Action next(const Machine& m) {
    if (rng_() % 3 == 0) {
      if (auto a = sensible(m)) return *a;
    }
    int r = static_cast<int>(rng_() % static_cast<std::uint64_t>(total_));
    for (auto& [a, w] : actions_) {
      if (r < w) {
        Action out = a;
        if (out.kind == Action::stats_reset) out.yes = rng_() % 2 == 0;
        return out;
      }
      r -= w;
    }
    return actions_.front().first;
  }

  // How long to wait before the next press: mostly within a game's steps,
  // sometimes seconds, sometimes until play comes to rest (nullopt).
  std::optional<Millis> pause() {
    int u = static_cast<int>(rng_() % 100);
    if (u < 45) return static_cast<Millis>(rng_() % 120);
    if (u < 75) return static_cast<Millis>(rng_() % 1000);
    if (u < 90) return static_cast<Millis>(1000 + rng_() % 5000);
    if (u < 97) return std::nullopt;
    return static_cast<Millis>(rng_() % 30000);
  }

  std::uint64_t draw(std::uint64_t n) { return rng_() % n; }

  // Holds a pair on the line (or a bell on reel 3 alone) while holds are
  // offered, answers what the machine asks, else presses Start.
  std::optional<Action> sensible(const Machine& m) {
    auto click = [](SlotId s) { return Action{Action::click, static_cast<std::uint8_t>(s)}; };
    if (auto a = answer(m, static_cast<int>(rng_() % 3))) return a;
    if (m.hold_offer == Word::yes && m.nudges == 0 && reel_timers_running(m) == 0 &&
        m.dont_hold_advice != Word::true_ && m.good_holds < 3) {
      for (auto [i, j] : {std::pair{1, 2}, std::pair{1, 3}, std::pair{2, 3}}) {
        if (m.line_symbol(i) != m.line_symbol(j) || m.line_symbol(i) == Word::unset) continue;
        if (m.held(i) != Word::yes) return click(hold_slot(i));
        if (m.held(j) != Word::yes) return click(hold_slot(j));
      }
      if (m.line_symbol3 == Word::bell && m.held3 != Word::yes && m.held1 != Word::yes &&
          m.held2 != Word::yes)
        return click(hold_slot(3));
    }
    return click(SlotId::start);
  }

 private:
  std::mt19937_64 rng_;
  std::vector<std::pair<Action, int>> actions_;
  int total_ = 0;
};

// ---------------------------------------------------------------------------
// One seed's run

struct Finding {
  std::uint64_t seed = 0;
  std::string books;
  std::uint64_t event = 0;  // the event after which it was found
  Millis at = 0;
  std::string what;
  std::string script;               // the console script that reproduces it (with --seed)
  std::optional<std::string> file;  // game.dat for the script
};

struct SeedRun {
  std::uint64_t events = 0;  // ticks and inputs
  std::uint64_t ticks = 0;
  std::uint64_t inputs = 0;
  std::uint64_t liveness_checks = 0;
  Millis longest_rest = 0;  // the longest way back to rest a liveness check took
  Millis virtual_time = 0;
  std::uint64_t pressed_during = 0;  // one bit per timer that ran at some press
  Tally tally;                       // what happened in play
  std::optional<Finding> finding;    // the first, which ends the run
};

struct SoakOptions {
  std::uint64_t events = 100000;       // per seed
  std::uint64_t liveness_every = 100;  // inputs between liveness checks, on average
};

class SeedSoak {
 public:
  SeedSoak(std::uint64_t seed, const StartBooks& books)
      : seed_(seed), books_(books), player_(seed) {
    StartOptions start;
    start.seed = seed;
    start.dialogs = &answers_;
    if (books.file) {
      file_.emplace(*books.file);
      start.file = &*file_;
    }
    start_machine(m_, start);
    invariants_.emplace(m_);
  }

  SeedRun run(const SoakOptions& options) {
    SeedRun r;
    while (r.events < options.events && !r.finding) {
      std::optional<Millis> pause = player_.pause();
      Millis until = pause ? m_.now() + *pause : settle_time(r);
      if (r.finding) break;
      if (!run_ticks_until(until, r)) break;
      Action a = player_.next(m_);
      answers_.next_yes = a.yes;
      std::uint64_t yes_before = answers_.yes_given;
      log_.push_back({m_.now(), a});
      r.pressed_during |= m_.scheduler.running_mask();
      apply(m_, a);
      ++r.events;
      ++r.inputs;
      if (answers_.yes_given != yes_before) invariants_->rebase(m_);  // the Reset took
      if (!checked(r, "after a press")) break;
      if (player_.draw(options.liveness_every) == 0 && !live(r)) break;
    }
    if (!r.finding) live(r);
    r.virtual_time = m_.now();
    r.tally = m_.tally;
    return r;
  }

  const Machine& machine() const { return m_; }

  // The presses so far as a console script (run with --seed and the books'
  // game.dat), up to the machine's present time.
  std::string script() const {
    std::string out;
    Millis clock = 0;
    for (const Logged& e : log_) append_script(out, clock, e);
    if (m_.now() > clock) out += "wait " + std::to_string(m_.now() - clock) + "\n";
    return out;
  }

 private:
  // Ticks until play rests (at most two minutes on); the time it rested at.
  Millis settle_time(SeedRun& r) {
    Millis limit = m_.now() + kRestBudget;
    while (m_.play_running() && m_.step(limit)) {
      ++r.events;
      ++r.ticks;
      if (!checked(r, "after a tick")) return m_.now();
    }
    return m_.now();
  }

  // Every tick due up to and including `until`, each checked; false on a finding.
  bool run_ticks_until(Millis until, SeedRun& r) {
    while (m_.step(until)) {
      ++r.events;
      ++r.ticks;
      if (!checked(r, "after a tick")) return false;
    }
    m_.advance_to(until);
    return true;
  }

  bool checked(SeedRun& r, std::string_view when) {
    std::string broken = invariants_->check(m_);
    if (broken.empty()) return true;
    report(r, broken + " (" + std::string(when) + "; " + state_note(m_) + ")", {});
    return false;
  }

  bool live(SeedRun& r) {
    ++r.liveness_checks;
    Liveness l = bring_to_rest(m_);
    if (l.ok) {
      r.longest_rest = std::max(r.longest_rest, l.took);
      return true;
    }
    report(r, "no rest within the budget from here: " + l.note, l.presses);
    return false;
  }

  void report(SeedRun& r, std::string what, const std::vector<Logged>& then) {
    Finding f;
    f.seed = seed_;
    f.books = books_.name;
    f.event = r.events;
    f.at = m_.now();
    f.what = std::move(what);
    if (books_.file) f.file = std::string(*books_.file);
    f.script = "# soak seed " + std::to_string(seed_) + ", books " + std::string(books_.name) +
               ": " + f.what + "\n" + script();
    Millis clock = m_.now();
    for (const Logged& e : then) append_script(f.script, clock, e);
    if (!then.empty() || f.what.starts_with("no rest"))
      f.script += "wait " + std::to_string(kRestBudget) + "\n";
    f.script +=
        "print time credits bank nudges start hold_offer held1 held2 held3 money_in money_out "
        "hopper cashbox\n";
    r.finding = std::move(f);
  }

  std::uint64_t seed_;
  StartBooks books_;
  Answers answers_;
  std::optional<BooksFile> file_;
  Machine m_;
  RandomPlayer player_;
  std::optional<Invariants> invariants_;
  std::vector<Logged> log_;
};

}  // namespace plindle::soak
