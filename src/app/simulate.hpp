// The simulator: plays paid games of the real engine in virtual time, as fast
// as the machine allows, and reports what the machine paid.
#pragma once

#include <array>
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>

#include "app/player.hpp"
#include "machine/tally.hpp"

namespace plindle {

struct SimulationOptions {
  std::uint64_t games = 0;
  std::optional<std::uint64_t> seed;
  Strategy strategy = Strategy::basic;
  std::string data_dir;  // empty: a fresh machine with the books of a Reset
  unsigned jobs = 1;
  bool json = false;
  bool progress = false;  // a progress bar on standard error
};

struct Books {
  double money_in = 0, money_out = 0, drift = 0, streak_pot = 0, hopper = 0, cashbox = 0,
         machine_take = 0;
};

struct SimulationResult {
  std::uint64_t games = 0;
  std::int64_t virtual_ms = 0;
  Tally tally;
  std::uint64_t new_games = 0;
  Books start, end;  // summed over the machines of a run
  // Per paid game: what reached the bank (x) against the stake (s).
  double sum_x = 0, sum_xx = 0, sum_s = 0, sum_ss = 0, sum_xs = 0;
  double wall_seconds = 0;

  void add(const SimulationResult& other);
};

// Plays `games` paid games on one machine.
SimulationResult simulate_one(std::uint64_t games, std::uint64_t seed, bool seeded,
                              Strategy strategy, const std::string& data_dir,
                              void (*progress)(std::uint64_t done, void* ctx) = nullptr,
                              void* ctx = nullptr);

SimulationResult simulate(const SimulationOptions& opt);

void print_report(std::ostream& out, const SimulationOptions& opt, const SimulationResult& r);
void print_json(std::ostream& out, const SimulationOptions& opt, const SimulationResult& r);

}  // namespace plindle
