// The exact ledger and the player's return.
#include "app/ledger.hpp"

#include <algorithm>
#include <cmath>

namespace plindle {

void ReturnSums::add_game(std::uint64_t steps, std::uint64_t repeats) {
  std::uint64_t px = steps * static_cast<std::uint64_t>(kStepPence);
  std::uint64_t ps = kStakeQuarters + kRepeatQuarters * repeats;
  auto lx = static_cast<long double>(px), ls = static_cast<long double>(ps);
  games += 1;
  x += px;
  s += ps;
  xx += lx * lx;
  ss += ls * ls;
  xs += lx * ls;
}

ReturnSums& ReturnSums::operator+=(const ReturnSums& o) {
  games += o.games;
  x += o.x;
  s += o.s;
  xx += o.xx;
  ss += o.ss;
  xs += o.xs;
  return *this;
}

PlayerReturn player_return(const ReturnSums& r) {
  PlayerReturn p;
  if (r.games == 0 || r.s == 0) return p;
  // Stakes back in pence: a quarter of the sums in quarter pence.
  auto n = static_cast<long double>(r.games);
  long double x = r.x, s = static_cast<long double>(r.s) / 4;
  long double ss = r.ss / 16, xs = r.xs / 4;
  long double ratio = x / s;
  p.ratio = static_cast<double>(ratio);
  if (r.games > 1) {
    long double var = (r.xx - 2 * ratio * xs + ratio * ratio * ss) / n;
    long double se = std::sqrt(std::max(var, 0.0L) / (n - 1)) / (s / n);
    p.ci_low = static_cast<double>(ratio - 1.96L * se);
    p.ci_high = static_cast<double>(ratio + 1.96L * se);
  }
  return p;
}

Ledger ledger_of(const Tally& t, const ReturnSums& returns) {
  Ledger l;
  auto games = static_cast<std::int64_t>(t.paid_games);
  l.money_in = kStakePence * games;
  l.money_out = kStepPence * static_cast<std::int64_t>(t.steps_paid());
  l.take = kTakePence * games;
  l.drift_in = kDriftPence * games;
  l.streak_pot_in = kStreakPotPence * games;
  l.drift_out = kStepPence * static_cast<std::int64_t>(t.steps_from_drift);
  l.streak_pot_out = kStepPence * static_cast<std::int64_t>(t.steps_from_streak_pot);
  l.repeat_charges_quarters = kRepeatQuarters * t.repeats_taken[0];
  for (std::size_t i = 0; i < l.paid.size(); ++i)
    l.paid[i] = kStepPence * static_cast<std::int64_t>(t.paid_steps[i]);
  for (auto w : t.wins) l.hits += w;

  if (l.money_in > 0)
    l.payout_percent = static_cast<double>(l.money_out) / static_cast<double>(l.money_in) * 100;
  PlayerReturn p = player_return(returns);
  l.player_return = p.ratio;
  l.ci_low = p.ci_low;
  l.ci_high = p.ci_high;
  if (t.paid_games > 0)
    l.hit_rate = static_cast<double>(l.hits) / static_cast<double>(t.paid_games);
  return l;
}

}  // namespace plindle
