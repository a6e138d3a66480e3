// What happened in play, counted as it happens: for the simulator's report.
// Counting costs an increment; nothing in play reads it. Every count is a
// whole number, so a report built from them is exact however long the run.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace plindle {

// Where the money of a payment came from: the help that made the win, or the
// bonus that brings a pence prize up to the next pound.
enum class PaySource : std::uint8_t {
  line,            // a line the reels stopped on, no reel held
  after_holds,     // a line reached with reels held
  nudge_at_once,   // a line reached by nudging: nudges given at once,
  nudge_random,    //   at random,
  nudge_skill,     //   or stopped by the player's skill
  spin_in,         // the I LIKE IT spin-in's line
  streak,          // a completed streak grid
  jackpot_repeat,  // a jackpot repeat taken
  streak_repeat,   // a streak repeat taken
  bonus,           // the bonus that rounds £1.60 and £2.40 up
  other,           // a payment of no win of these (a script's)
};
inline constexpr std::size_t kPaySources = 11;

struct Tally {
  // What the arrays below are indexed by. Plain enums within the record, so
  // that `streaks[Tally::red]` reads as it counts and indexes as it is.
  enum Streak : std::size_t { red, blue, mixed };            // a completed streak grid's colour
  enum Repeat : std::size_t { jackpot, streak };             // a repeat chance's kind
  enum NudgeAward : std::size_t { at_once, random, skill };  // how nudges were given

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
  std::array<std::uint64_t, mixed + 1> streaks{};
  std::uint64_t line_jackpots = 0;
  std::array<std::uint64_t, streak + 1> repeats_offered{};
  std::array<std::uint64_t, streak + 1> repeats_taken{};
  std::uint64_t hold_offers = 0;
  std::uint64_t good_holds = 0;
  std::uint64_t bad_holds = 0;
  std::uint64_t let_em_spin = 0;
  std::uint64_t dont_hold_any = 0;
  std::array<std::uint64_t, skill + 1> nudge_awards{};
  std::uint64_t nudges_spent = 0;
  // The 20p steps paid, by where their money came from (indexed by PaySource).
  std::array<std::uint64_t, kPaySources> paid_by_source{};
  // States, not counts: the prize whose payment runs now (or -1), where the
  // next win comes from, and the bonus steps still to pay.
  std::int64_t paying_prize = -1;
  PaySource next_source = PaySource::line;
  PaySource paying_source = PaySource::other;
  std::uint8_t bonus_steps_left = 0;

  // A win of the prize of this ladder lamp (0 to 10; -1 for none) starts its
  // presentation or payment.
  void win(int ladder);
  // The bonus joins the win in hand: its first `steps` steps are the bonus's.
  void bonus(int steps) { bonus_steps_left = static_cast<std::uint8_t>(steps); }
  // 20p steps of a payment, taken from the Drift or else the Streak Pot (the
  // bonus's first, while it has steps left).
  void paid_20p_steps(std::uint64_t from_drift, std::uint64_t from_streak_pot);
  std::uint64_t steps_paid() const { return steps_from_drift + steps_from_streak_pot; }

  // Adds every count of another tally (the machines of one run).
  Tally& operator+=(const Tally& other);

  // Every count in one row, in a fixed order, and back (false when the row
  // is not of that length), for a report that is added up elsewhere.
  std::vector<std::uint64_t> counts() const;
  bool set_counts(const std::vector<std::uint64_t>& row);
};

}  // namespace plindle
