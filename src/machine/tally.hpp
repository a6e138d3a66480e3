// What happened in play, counted as it happens: for the simulator's report.
// Counting costs an increment; nothing in play reads it.
#pragma once

#include <array>
#include <cstdint>

namespace plindle {

struct Tally {
  std::uint64_t paid_games = 0;
  std::uint64_t spin_ins = 0;
  // Wins by ladder prize (index 0 is £1, 10 the £25 jackpot), counted when a
  // presentation starts or a jackpot repeat is paid, and what each paid.
  std::array<std::uint64_t, 11> wins{};
  std::array<double, 11> paid{};
  int paying_prize = -1;                   // the prize whose payment runs now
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

  // A win of this prize starts its presentation or payment.
  void win(float prize);
};

// The ladder prize index 0..10 of an amount, or -1.
int prize_index(float prize);

}  // namespace plindle
