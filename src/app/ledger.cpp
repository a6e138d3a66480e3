// The exact ledger and the player's return.
#include "app/ledger.hpp"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>

namespace plindle {

// Wraps the two counts in a GameReturn so that both overloads share one path into the sums.
void ReturnSums::add_game(std::uint64_t steps, std::uint64_t repeats) {
  add_game(GameReturn{steps, repeats});
}

void ReturnSums::add_game(const GameReturn& game) {
  if (game.steps == 0 && game.repeats == 0) [[likely]] {
    // Most games pay nothing and take no repeat: the stake alone, whose
    // square is exact; adding nothing to the other sums leaves them as they are.
    constexpr long double kStakeSquare =
        static_cast<long double>(kStakeQuarters) * static_cast<long double>(kStakeQuarters);
    games += 1;
    s += kStakeQuarters;
    ss += kStakeSquare;
    return;
  }
  // pence() is the steps times the step price, and stake_quarters() grows by one repeat charge per
  // jackpot repeat. So a game of 2 steps and 1 repeat adds 2 steps' pence to x, and adds the stake
  // plus one repeat charge to s.
  const std::uint64_t px = game.pence(), ps = game.stake_quarters();
  auto lx = static_cast<long double>(px), ls = static_cast<long double>(ps);
  games += 1;
  x += px;
  s += ps;
  // The squares and the cross product are taken in long double, so a large return's square is not
  // formed as a 64-bit integer product.
  xx += lx * lx;
  ss += ls * ls;
  xs += lx * ls;
}

// Every sum adds term by term, so games, x and s come out the same whatever order machines are
// merged in. The long double sums can differ in their last bits with order.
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
  // No games or no stake leaves every figure empty. A single game gives the ratio but skips the
  // interval below.
  if (r.games == 0 || r.s == 0) return p;
  // Stakes back in pence: a quarter of the sums in quarter pence.
  auto n = static_cast<long double>(r.games);
  // x is already in pence, while s, ss and xs come from quarter pence: s and xs are divided by 4,
  // and ss by 16 because it is a square. Example: s of 400 quarter pence becomes 100 pence.
  long double x = r.x, s = static_cast<long double>(r.s) / 4;
  long double ss = r.ss / 16, xs = r.xs / 4;
  long double ratio = x / s;
  p.ratio = static_cast<double>(ratio);
  if (r.games > 1) {
    // Delta-method variance of a ratio: the mean square of x minus ratio times s, expanded into
    // xx, xs and ss. Rounding can leave it just below zero, hence the clamp before the square
    // root. Dividing by n - 1 and by the mean stake gives the ratio's standard error.
    long double var = (r.xx - 2 * ratio * xs + ratio * ratio * ss) / n;
    long double se = std::sqrt(std::max(var, 0.0L) / (n - 1)) / (s / n);
    // 1.96 is the two-sided 95% normal quantile; honest_interval below uses Student's t instead.
    p.ci_low = static_cast<double>(ratio - 1.96L * se);
    p.ci_high = static_cast<double>(ratio + 1.96L * se);
  }
  return p;
}

Ledger ledger_of(const Tally& t, const ReturnSums& returns) {
  Ledger l;
  auto games = static_cast<std::int64_t>(t.paid_games);
  // Each amount is a per-game or per-step price times a count, in signed 64 bits. Only repeat
  // charges stay in quarter pence, and they count jackpot repeats alone.
  l.money_in = kStakePence * games;
  l.money_out = kStepPence * static_cast<std::int64_t>(t.steps_paid());
  l.take = kTakePence * games;
  l.drift_in = kDriftPence * games;
  l.streak_pot_in = kStreakPotPence * games;
  l.drift_out = kStepPence * static_cast<std::int64_t>(t.steps_from_drift);
  l.streak_pot_out = kStepPence * static_cast<std::int64_t>(t.steps_from_streak_pot);
  l.repeat_charges_quarters = kRepeatQuarters * t.repeats_taken[Tally::jackpot];
  for (std::size_t i = 0; i < l.paid.size(); ++i)
    l.paid[i] = kStepPence * static_cast<std::int64_t>(t.paid_steps[i]);
  for (auto w : t.wins) l.hits += w;

  // Each ratio is set only when its denominator is positive; otherwise the optional stays empty.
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

std::size_t band_of(std::uint64_t pence) {
  std::size_t b = 0;
  while (b < kBandTops.size() && pence > kBandTops[b]) ++b;
  return b;
}

void GameSpread::add_paying(std::uint64_t pence) {
  // A larger payment resets the count to zero, and the equality test below then counts it once.
  // Example: 300 after a most of 200 leaves most 300 and most_count 1.
  ++bands[band_of(pence)];
  if (pence > most) {
    most = pence;
    most_count = 0;
  }
  if (pence == most) ++most_count;
}

void GameSpread::add_game(std::uint64_t pence, std::uint64_t stake_quarters, std::size_t batch) {
  count(pence);
  // Growing to batch + 1 lets a caller skip batch numbers; skipped batches stay as zero pairs.
  if (batches.size() <= batch) batches.resize(batch + 1);
  batches[batch].x += pence;
  batches[batch].s += stake_quarters;
}

GameSpread& GameSpread::operator+=(const GameSpread& o) {
  for (std::size_t i = 0; i < kBands; ++i) bands[i] += o.bands[i];
  // The larger most wins and brings its own count, and equal mosts pool their counts. A smaller
  // most from the other spread is dropped.
  if (o.most > most) {
    most = o.most;
    most_count = o.most_count;
  } else if (o.most == most) {
    most_count += o.most_count;
  }
  // The batches are appended rather than summed, so each machine keeps its own batches, in the
  // order the spreads were added.
  batches.insert(batches.end(), o.batches.begin(), o.batches.end());
  return *this;
}

double t95(std::size_t df) {
  static constexpr double kTable[] = {12.706, 4.303, 3.182, 2.776, 2.571, 2.447, 2.365, 2.306,
                                      2.262,  2.228, 2.201, 2.179, 2.160, 2.145, 2.131, 2.120,
                                      2.110,  2.101, 2.093, 2.086, 2.080, 2.074, 2.069, 2.064,
                                      2.060,  2.056, 2.052, 2.048, 2.045, 2.042};
  // Zero degrees of freedom gives an infinite multiplier, so no finite interval can come out.
  if (df == 0) return std::numeric_limits<double>::infinity();
  // Degrees of freedom 1 to 30 read the table by df - 1; for example, df 1 gives 12.706.
  if (df <= std::size(kTable)) return kTable[df - 1];
  // Beyond the table, the normal quantile's expansion in 1/df.
  const double z = 1.959964, n = static_cast<double>(df);
  return z + (z * z * z + z) / (4 * n) +
         (5 * std::pow(z, 5) + 16 * z * z * z + 3 * z) / (96 * n * n);
}

HonestInterval honest_interval(const std::vector<ReturnPair>& machines,
                               const std::vector<ReturnPair>& batches) {
  HonestInterval h;
  // With at least kMachinesForSpread machines the machines are the units; otherwise the batches
  // are.
  h.by_machines = machines.size() >= kMachinesForSpread;
  std::vector<ReturnPair> units;
  // Units with no stake are dropped so that they do not count toward n.
  for (const ReturnPair& u : h.by_machines ? machines : batches)
    if (u.s > 0) units.push_back(u);
  h.units = units.size();
  // Fewer than two units leaves low and high empty, while units still records how many there were.
  if (units.size() < 2) return h;
  long double x = 0, s = 0;
  for (const ReturnPair& u : units) {
    x += static_cast<long double>(u.x);
    s += static_cast<long double>(u.s) / 4;
  }
  const long double ratio = x / s, n = static_cast<long double>(units.size());
  long double squares = 0;
  for (const ReturnPair& u : units) {
    // Each residual is the pence returned minus what the pooled ratio predicts from that unit's
    // stake in pence.
    const long double d = static_cast<long double>(u.x) - ratio * static_cast<long double>(u.s) / 4;
    squares += d * d;
  }
  // Standard error is sqrt(sum of d squared / (n(n - 1))) divided by the mean stake. Example: 4
  // units multiply it by t95(3), which is 3.182.
  const long double se = std::sqrt(squares / (n * (n - 1))) / (s / n);
  const long double half = t95(units.size() - 1) * se;
  h.low = static_cast<double>(ratio - half);
  h.high = static_cast<double>(ratio + half);
  return h;
}

}  // namespace plindle
