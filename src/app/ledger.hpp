// The money of play counted exactly: the units of a stake and a payment, the
// player's return game by game with its interval, and the ledger of a run.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <tuple>
#include <vector>

#include "ground/tally.hpp"
#include "payouts/stake.hpp"

namespace plindle {

// Single precision keeps every penny below 2^17 pounds; beyond, its steps
// are wider than a penny.
inline constexpr double kWholePenceLimit = 131072;

// What one paid game returned: the 20p steps paid from its Start to the
// next, and the jackpot repeats it took, each of which adds a quarter credit
// to its stake (a streak repeat is free, so it adds nothing).
struct GameReturn {
  std::uint64_t steps = 0, repeats = 0;

  std::uint64_t pence() const { return steps * static_cast<std::uint64_t>(kStepPence); }
  std::uint64_t stake_quarters() const { return kStakeQuarters + kRepeatQuarters * repeats; }
  bool operator==(const GameReturn&) const = default;
};

// The player's return game by game (from one paid Start to the next): the
// pence that reached the bank (x) against the stake in quarter pence (s),
// with the sums of squares and cross products that its interval needs.
struct ReturnSums {
  std::uint64_t games = 0;
  std::uint64_t x = 0, s = 0;
  long double xx = 0, ss = 0, xs = 0;

  // One paid game: the 20p steps it paid and the jackpot repeats it took.
  void add_game(std::uint64_t steps, std::uint64_t repeats);
  void add_game(const GameReturn& game);
  // The games of another machine of the same run.
  ReturnSums& operator+=(const ReturnSums& other);
};

// The paid game in hand: where the tally stood at its Start, so that what it
// has returned so far is the difference.
class GameInHand {
 public:
  // A paid game begins with the tally as it stands.
  void begin(const Tally& t) { start_ = totals(t); }
  GameReturn so_far(const Tally& t) const {
    const GameReturn now = totals(t);
    return {now.steps - start_.steps, now.repeats - start_.repeats};
  }
  // The tally's running totals that a game's return is the growth of.
  static GameReturn totals(const Tally& t) {
    return {t.steps_paid(), t.repeats_taken[Tally::jackpot]};
  }

 private:
  GameReturn start_;
};

// What reached the bank per pound staked, a ratio of sums over games, with
// its 95% interval by the delta method. Empty while it means nothing: the
// ratio without a stake, the interval with fewer than two games.
struct PlayerReturn {
  std::optional<double> ratio, ci_low, ci_high;
};
PlayerReturn player_return(const ReturnSums& sums);

// What one paid game returned, in bands of pence: nothing, up to £1, £2,
// £3, £5, £10, below £25, and £25 or more.
inline constexpr std::array<std::uint64_t, 7> kBandTops = {0, 100, 200, 300, 500, 1000, 2499};
inline constexpr std::size_t kBands = kBandTops.size() + 1;
std::size_t band_of(std::uint64_t pence);

// A machine's games in order cut into this many batches (by the games it
// was asked to play), for an interval that does not take them as independent.
inline constexpr std::uint64_t kBatches = 20;

// The return of one machine or one batch: pence paid against quarter pence staked.
struct ReturnPair {
  std::uint64_t x = 0, s = 0;
  bool operator==(const ReturnPair&) const = default;
};

// The paid games of a run beyond their sums: how many returned what, the
// most one returned and how often, and the batches of each machine.
struct GameSpread {
  std::array<std::uint64_t, kBands> bands{};
  std::uint64_t most = 0, most_count = 0;  // pence
  std::vector<ReturnPair> batches;

  void add_game(std::uint64_t pence, std::uint64_t stake_quarters, std::size_t batch);
  // The same into the last batch, cheap for a game that paid nothing (most do).
  void add_to_last_batch(std::uint64_t pence, std::uint64_t stake_quarters) {
    count(pence);
    ReturnPair& batch = batches.back();
    batch.x += pence;
    batch.s += stake_quarters;
  }
  // The games of another machine: its batches follow this one's.
  GameSpread& operator+=(const GameSpread& other);

 private:
  void count(std::uint64_t pence) {
    if (pence == 0) {
      ++bands[0];
      if (most == 0) ++most_count;
    } else {
      add_paying(pence);
    }
  }
  void add_paying(std::uint64_t pence);
};

// The player's return with an interval that holds although the machine
// steers its games by its books: from the spread of independent machines
// when there are at least kMachinesForSpread, else from the batches of each
// machine's games in order. The ratio of sums over the units, its variance
// by the delta method, Student's t with units - 1 degrees of freedom.
inline constexpr std::size_t kMachinesForSpread = 4;
struct HonestInterval {
  std::optional<double> low, high;
  bool by_machines = false;
  std::size_t units = 0;
};
HonestInterval honest_interval(const std::vector<ReturnPair>& machines,
                               const std::vector<ReturnPair>& batches);
// Student's t for a two-sided 95% interval.
double t95(std::size_t degrees_of_freedom);

// The figures of a run, exact: every amount in whole pence.
struct Ledger {
  std::int64_t money_in = 0, money_out = 0, take = 0;
  std::int64_t drift_in = 0, drift_out = 0, streak_pot_in = 0, streak_pot_out = 0;
  std::uint64_t repeat_charges_quarters = 0;  // in quarter pence
  // By the prize paid, as the tally counts the steps; the last: no ladder prize.
  std::array<std::int64_t, std::tuple_size_v<decltype(Tally::paid_steps)>> paid{};
  std::uint64_t hits = 0;
  // Figures that need games (or money) to mean anything.
  std::optional<double> payout_percent, player_return, ci_low, ci_high, hit_rate;
};

// The ledger of what the tally counted, the player's return from `returns`.
Ledger ledger_of(const Tally& tally, const ReturnSums& returns);

}  // namespace plindle
