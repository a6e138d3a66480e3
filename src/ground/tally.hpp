// What happened in play, counted as it happens: for the simulator's report.
// Counting costs an increment; nothing in play reads it. Every count is a
// whole number, so a report built from them is exact however long the run.
#pragma once

#include <array>
#include <cstdint>

namespace plindle {

struct Tally {
  std::uint64_t paid_games = 0;
  std::uint64_t spin_ins = 0;
  // Wins by ladder prize (index 0 is £1, 10 the £25 jackpot), counted when a
  // presentation starts or a jackpot repeat is paid.
  std::array<std::uint64_t, 11> wins{};
  // The 20p steps of the payments, by the prize being paid (a bonus counts
  // with its prize); index 11 holds the steps of a payment of no ladder prize.
  std::array<std::uint64_t, 12> paid_steps{};
  // The 20p steps by the total they were taken from.
  std::uint64_t steps_from_drift = 0;
  std::uint64_t steps_from_streak_pot = 0;
  std::array<std::uint64_t, 3> streaks{};  // red, blue, mixed
  std::uint64_t line_jackpots = 0;
  std::array<std::uint64_t, 2> repeats_offered{};  // jackpot, streak
  std::array<std::uint64_t, 2> repeats_taken{};
  std::uint64_t hold_offers = 0;
  std::uint64_t good_holds = 0;
  std::uint64_t bad_holds = 0;
  std::uint64_t let_em_spin = 0;
  std::uint64_t dont_hold_any = 0;
  std::array<std::uint64_t, 3> nudge_awards{};  // at once, random, skill
  std::uint64_t nudges_spent = 0;
  // The prize whose payment runs now, or -1: a state, not a count.
  std::int64_t paying_prize = -1;

  // A win of the prize of this ladder lamp (0 to 10; -1 for none) starts its
  // presentation or payment.
  void win(int ladder);
  // One 20p step of a payment, taken from the Drift or else the Streak Pot.
  void paid_20p(bool from_drift);
  std::uint64_t steps_paid() const { return steps_from_drift + steps_from_streak_pot; }

  // Adds every count of another tally (the machines of one run).
  Tally& operator+=(const Tally& other);
};

}  // namespace plindle
