// The soak: a seeded random player pressing everything at random moments in
// virtual time, the invariants of the books, counters and reels checked after
// every event, and a player who answers the machine bringing the states it
// reaches back to rest. Shared by the soak tests and the plindle-soak program;
// the bodies are in soak_library.cpp.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "machine/front_end.hpp"
#include "machine/saved_file.hpp"

namespace plindle::soak {

// ---------------------------------------------------------------------------
// Invariants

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

int reel_timers_running(const Machine& m);

// A money amount below zero by more than half a penny shows as a debt.
inline constexpr float kHalfPenny = 0.005f;

// The invariants of the machine, checked after every event against the state
// after the one before.
class Invariants {
 public:
  explicit Invariants(const Machine& m);

  // Hopper + CashBox + Money Out - Money In as the machine stands now: what
  // goes into the machine is in the Hopper or the CashBox or was paid out.
  static double books(const Machine& m);

  // Start-up, and a Reset: the books take a new constant.
  void rebase(const Machine& m) { last_ = Snapshot::of(m); }

  // Empty when every invariant holds; else what broke.
  std::string check(const Machine& m);

 private:
  struct Snapshot {
    float hopper, cashbox, money_in, money_out;
    double books;
    std::array<std::int16_t, 3> pos;
    int reel_timers;
    static Snapshot of(const Machine& m);
  };

  static double rounding(const Snapshot& a, const Snapshot& b);
  std::string compare(const Machine& m, const Snapshot& now) const;

  std::int16_t start_led_colour_, start_reelspin_mode_;
  Snapshot last_{};
};

// ---------------------------------------------------------------------------
// Rest and liveness

// Play has come back to rest: no timer of play runs, no nudge waits, and
// Start is enabled whenever credits remain.
bool at_rest(const Machine& m);

// A note of the machine's state for a report: what runs and what it holds.
std::string state_note(const Machine& m);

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
void append_script(std::string& out, Millis& clock, const Logged& e);

void apply(Machine& m, const Action& a);

// What a player who answers the machine presses now, if anything: Start to
// stop a nudge selector, the Streak button to stop the repeat offer, a hold
// button to spend a nudge, Cancel to release a reel that waits on its hold.
std::optional<Action> answer(const Machine& m, int turn);

// Repeats taken so far, of both kinds.
std::uint64_t repeats_taken(const Machine& m);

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
Liveness bring_to_rest(const Machine& from, Millis budget = kRestBudget);

// ---------------------------------------------------------------------------
// Machine files to start from

struct StartBooks {
  std::string_view name;
  std::optional<std::string> file;  // game.dat's bytes; none: no file
};

// Books of every kind a machine file can bring: none, zero, ordinary, rich,
// negative, at the edges of single precision, a damaged file, odd options.
extern const std::array<StartBooks, 14> kStartBooks;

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
std::vector<std::pair<Action, int>> player_actions();

class RandomPlayer {
 public:
  explicit RandomPlayer(std::uint64_t seed);

  // One press in three is a player's sensible one, so that the features
  // that need a plan (three good holds, a jackpot and its repeat) come up;
  // the rest are pressed blindly.
  Action next(const Machine& m);

  // How long to wait before the next press: mostly within a game's steps,
  // sometimes seconds, sometimes until play comes to rest (nullopt).
  std::optional<Millis> pause();

  std::uint64_t draw(std::uint64_t n) { return rng_() % n; }

  // Holds a pair on the line (or a bell on reel 3 alone) while holds are
  // offered, answers what the machine asks, else presses Start.
  std::optional<Action> sensible(const Machine& m);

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
  SeedSoak(std::uint64_t seed, const StartBooks& books);

  SeedRun run(const SoakOptions& options);

  const Machine& machine() const { return m_; }

  // The presses so far as a console script (run with --seed and the books'
  // game.dat), up to the machine's present time.
  std::string script() const;

 private:
  // Ticks until play rests (at most two minutes on); the time it rested at.
  Millis settle_time(SeedRun& r);
  // Every tick due up to and including `until`, each checked; false on a finding.
  bool run_ticks_until(Millis until, SeedRun& r);
  bool checked(SeedRun& r, std::string_view when);
  bool live(SeedRun& r);
  void report(SeedRun& r, std::string what, const std::vector<Logged>& then);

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
