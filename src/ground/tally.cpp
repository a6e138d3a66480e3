// Tally of play events.
#include "ground/tally.hpp"

#include <tuple>

namespace plindle {

namespace {

// Every count of the tally, in one list: sums are made from it.
constexpr auto kCounts = std::make_tuple(
    &Tally::paid_games, &Tally::spin_ins, &Tally::wins, &Tally::paid_steps,
    &Tally::steps_from_drift, &Tally::steps_from_streak_pot, &Tally::streaks, &Tally::line_jackpots,
    &Tally::repeats_offered, &Tally::repeats_taken, &Tally::hold_offers, &Tally::good_holds,
    &Tally::bad_holds, &Tally::let_em_spin, &Tally::dont_hold_any, &Tally::nudge_awards,
    &Tally::nudges_spent, &Tally::paid_by_source);

// The byte size of the member a pointer-to-member names, so the static_assert can add up the sizes
// of all the counts in kCounts.
template <class T>
constexpr std::size_t size_of_member(T Tally::*) {
  return sizeof(T);
}

// A count added to the record but not to the list fails here.
static_assert(std::apply([](auto... m) { return (size_of_member(m) + ...); }, kCounts) +
                      (sizeof(Tally::paying_prize) + sizeof(Tally::next_source) +
                       sizeof(Tally::paying_source) + sizeof(Tally::bonus_steps_left) + 7) /
                          8 * 8 ==
                  sizeof(Tally),
              "every count of Tally belongs in kCounts");

// A plain count and, below, an array added element by element, so that operator+= can fold over
// kCounts whatever each member's type.
void add_count(std::uint64_t& a, std::uint64_t b) {
  a += b;
}
template <std::size_t N>
void add_count(std::array<std::uint64_t, N>& a, const std::array<std::uint64_t, N>& b) {
  for (std::size_t i = 0; i < N; ++i) a[i] += b[i];
}

}  // namespace

// A ladder outside 0..10, say 11 or -1, leaves paying_prize at -1 and paying_source at other and
// counts no win; a ladder of 10 adds to wins[10], the jackpot.
void Tally::win(int ladder) {
  paying_prize = ladder >= 0 && ladder < 11 ? ladder : -1;
  paying_source = paying_prize >= 0 ? next_source : PaySource::other;
  if (paying_prize >= 0) ++wins[static_cast<std::size_t>(paying_prize)];
}

// The bonus takes its steps first: with bonus_steps_left 3 and 5 steps, 3 go to bonus and 2 to
// paying_source, leaving 0, so later calls credit paying_source alone.
void Tally::paid_20p_steps(std::uint64_t from_drift, std::uint64_t from_streak_pot) {
  const std::uint64_t steps = from_drift + from_streak_pot;
  paid_steps[paying_prize >= 0 ? static_cast<std::size_t>(paying_prize) : 11] += steps;
  const std::uint64_t bonus = steps < bonus_steps_left ? steps : bonus_steps_left;
  bonus_steps_left = static_cast<std::uint8_t>(bonus_steps_left - bonus);
  paid_by_source[static_cast<std::size_t>(PaySource::bonus)] += bonus;
  paid_by_source[static_cast<std::size_t>(paying_source)] += steps - bonus;
  steps_from_drift += from_drift;
  steps_from_streak_pot += from_streak_pot;
}

namespace {

void put(std::vector<std::uint64_t>& row, std::uint64_t v) {
  row.push_back(v);
}
template <std::size_t N>
void put(std::vector<std::uint64_t>& row, const std::array<std::uint64_t, N>& a) {
  row.insert(row.end(), a.begin(), a.end());
}
void take(const std::uint64_t*& at, std::uint64_t& v) {
  v = *at++;
}
template <std::size_t N>
void take(const std::uint64_t*& at, std::array<std::uint64_t, N>& a) {
  for (auto& v : a) v = *at++;
}

}  // namespace

// Flattened in kCounts order, arrays element by element, so the row's length and layout are fixed
// by the record.
std::vector<std::uint64_t> Tally::counts() const {
  std::vector<std::uint64_t> row;
  std::apply([&](auto... m) { (put(row, this->*m), ...); }, kCounts);
  return row;
}

bool Tally::set_counts(const std::vector<std::uint64_t>& row) {
  // A fresh Tally's row gives the expected length; on a mismatch nothing is changed.
  if (row.size() != Tally().counts().size()) return false;
  const std::uint64_t* at = row.data();
  std::apply([&](auto... m) { (take(at, this->*m), ...); }, kCounts);
  return true;
}

// Adds the counts only; this tally's states, such as paying_prize and bonus_steps_left, are kept.
Tally& Tally::operator+=(const Tally& other) {
  std::apply([&](auto... m) { (add_count(this->*m, other.*m), ...); }, kCounts);
  return *this;
}

}  // namespace plindle
