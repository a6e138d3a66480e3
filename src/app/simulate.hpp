// The simulator: plays paid games of the real engine in virtual time, as fast
// as the machine allows, and gathers what the machine paid (app/report.hpp
// writes it).
#pragma once

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/ledger.hpp"
#include "app/player.hpp"
#include "ground/tally.hpp"

namespace plindle {

struct Machine;

// A study of sessions: each player comes with a budget, plays until the money
// is gone (or until ahead by stop_ahead, or max_games played), then leaves
// and the next comes. In pence.
struct SessionRules {
  std::uint64_t budget_pence = 0;
  std::optional<std::uint64_t> stop_ahead_pence, max_games;
};

// What the sessions of a run came to. Lengths are in paid games, times in
// whole seconds of the machine's own time; money in quarter pence (a jackpot
// repeat charges a quarter credit).
struct SessionTally {
  std::uint64_t ended = 0;              // sessions over: money gone, ahead enough or games played
  std::uint64_t ever_ahead = 0;         // of those, ahead of the budget after some game
  std::uint64_t ended_ahead = 0;        // of those, left with more than the budget
  std::uint64_t ahead_by_quarters = 0;  // summed over the sessions that ended ahead
  std::map<std::uint64_t, std::uint64_t> lengths;             // paid games -> sessions
  std::map<std::uint64_t, std::uint64_t> seconds;             // seconds -> sessions
  std::map<std::uint64_t, std::uint64_t> unfinished_lengths;  // cut off by the run's end

  std::uint64_t unfinished() const;
  SessionTally& operator+=(const SessionTally& other);
  bool operator==(const SessionTally&) const = default;
};

struct SimulationOptions {
  std::uint64_t games = 0;
  std::optional<std::uint64_t> seed;  // unset: one is chosen and reported
  Strategy strategy = Strategy::basic;
  std::string data_dir;  // empty: a fresh machine with the books of a Reset
  unsigned jobs = 1;
  bool json = false;
  bool progress = false;  // a progress bar on standard error
  // A series of the books to this file (empty: none), a row every `every`
  // paid games (0: about a thousand rows); several machines write a file
  // each, named by series_file.
  std::string series;
  std::uint64_t every = 0;
  // The Drift to start from, in place of the books' own.
  std::optional<double> start_drift;
  std::optional<SessionRules> sessions;
  // Machine `machine` (1 to machines) alone of a run of `machines`: its seed
  // and games as `jobs = machines` gives it. 0: every machine of the run.
  unsigned machines = 0, machine = 0;
  // Set (by a signal handler, say) to end the run once the games in hand are over.
  const std::atomic<bool>* interrupt = nullptr;
};

// The machine's own books, in single precision as it keeps them (summed in
// double over the machines of a run).
struct Books {
  double money_in = 0, money_out = 0, drift = 0, streak_pot = 0, hopper = 0, cashbox = 0,
         machine_take = 0;
};

struct SimulationResult {
  unsigned machine = 0;    // the machine's number (1 to J) in a run's parts
  std::uint64_t seed = 0;  // the run's seed, given or chosen
  std::uint64_t games = 0;
  std::int64_t virtual_ms = 0;
  std::uint64_t ticks = 0;  // timer ticks run, for the benchmark
  // Exact counts of what happened: the ledger's figures are made from them.
  Tally tally;
  std::uint64_t new_games = 0;
  Books start, end;  // summed over the machines of a run
  // Some machine's books reached the size where single precision no longer
  // holds every penny.
  bool books_beyond_pence = false;
  // The player's return, game by game.
  ReturnSums returns;
  // What each paid game returned, and the batches of each machine.
  GameSpread spread;
  // Each machine's return, in the order of the machines.
  std::vector<ReturnPair> machine_returns;
  SessionTally sessions;
  // The machines of a run, each as it played (for a report that others add up).
  std::vector<SimulationResult> parts;
  double wall_seconds = 0;
  bool interrupted = false;  // ended by the interrupt before all games were played
  // Why the run ended early: a game that did not come back to Start.
  std::string stuck;
  // A series that could not be written (the run is not played when its file
  // cannot be made).
  std::string series_error;
  // A data folder or game.dat that cannot be used: the run is not played.
  std::string data_error;

  void add(const SimulationResult& other);
};

// One machine of a run.
struct MachineRun {
  std::uint64_t games = 0;
  // The same seed gives the same games on every run; the time of day at the
  // start is derived from it too.
  std::uint64_t seed = 0;
  Strategy strategy = Strategy::basic;
  // The bytes of game.dat to start from, read whole once for every machine of
  // the run; null: a fresh machine with the books of a Reset.
  const std::string* machine_file = nullptr;
  // Either set: the machine ends once the game in hand is over.
  const std::atomic<bool>* interrupt = nullptr;
  std::atomic<bool>* halt = nullptr;           // set by a machine that got stuck, for the others
  std::atomic<std::uint64_t>* done = nullptr;  // paid games so far, for a progress bar
  std::optional<double> start_drift;
  std::optional<SessionRules> sessions;
  // Run after start-up, before the player's first move: a test puts the
  // machine in a state of its own here.
  std::function<void(Machine&)> prepare;
  // Rows of the series: the books before the first game, every `every` paid
  // games (when the machine waits for Start, so that each row is what a run
  // of that many games reports) and at the end. Null: none, at no cost.
  std::FILE* series = nullptr;
  std::uint64_t every = 1;
  // The pictures of the slots and the lamps' flashing (butflash), which are
  // for the eye only: a picture is read only to choose the next picture, and
  // the flashing changes pictures and its own step, which no rule of play
  // reads, so the simulator leaves both out. A test runs with them to show
  // the same report.
  bool pictures = false;
  // Without pictures, the timers whose quiet ticks (frames, banners, the
  // payment's 20p steps: nothing drawn, started or ended, nothing the player
  // reads) are passed in bulk rather than run one by one (all that have them;
  // a test compares with none). The credits coming in from the bank are
  // passed too (our player waits for them all), but not in sessions, whose
  // player weighs its money between any two ticks.
  std::uint64_t quiet_timers = ~std::uint64_t{0};
  // Called after each tick the machine runs (quiet ticks passed in bulk are
  // not run): a test follows the machine here.
  std::function<void(const Machine&)> after_tick;
};

// A game that has not come back to Start after this much virtual time ends
// the run. The longest a game can rightly take is a chain of 80 jackpot
// repeats (all 20 credits of a fresh start at a quarter each), about 20 minutes.
constexpr std::int64_t kWatchdogMs = 60 * 60 * 1000;

// Plays paid games on one machine.
SimulationResult simulate_one(const MachineRun& run);

// game.dat of a run's data folder, read whole once, by the reader the window
// and the console use. A folder without game.dat is fine: `file` stays empty
// and the run starts from the books of a Reset. `problem` says what is wrong
// otherwise: a folder that is missing or is a file, a game.dat that is not a
// file (a folder, a pipe, a device), cannot be read, is larger than a machine
// file or does not read whole as one.
struct StartingBooks {
  std::optional<std::string> file;
  std::string problem;
};
StartingBooks read_data_dir(const std::string& data_dir);

SimulationResult simulate(const SimulationOptions& opt);

// The series: the paid games between two rows when none are asked (about a
// thousand rows), and the file of machine `job` of `jobs` (FILE itself for
// one machine, else run.csv -> run-1.csv ...).
std::uint64_t series_every(std::uint64_t games);
// The games of machine `job` (from 0) of `jobs`: the first machines play one
// more when they do not share the games evenly.
std::uint64_t machine_games(std::uint64_t games, unsigned job, unsigned jobs);
std::string series_file(const std::string& series, unsigned job, unsigned jobs);

}  // namespace plindle
