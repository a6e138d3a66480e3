// The simulator as a study tool: the measures of a PAR sheet add up, the
// interval that does not take the games as independent holds over many
// seeds, sessions keep their rules, and the machines of a study played apart
// add up to the run that plays them all.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <sstream>
#include <string>
#include <vector>

#include "app/ledger.hpp"
#include "app/merge.hpp"
#include "app/report.hpp"
#include "app/simulate.hpp"

namespace plindle::test {
namespace {

SimulationResult run(std::uint64_t games, std::uint64_t seed, Strategy strategy,
                     unsigned jobs = 1) {
  SimulationOptions opt;
  opt.games = games;
  opt.seed = seed;
  opt.strategy = strategy;
  opt.jobs = jobs;
  return simulate(opt);
}

std::string without_timing(const std::string& report) {
  std::istringstream in(report);
  std::string kept;
  for (std::string line; std::getline(in, line);)
    if (!line.starts_with("Wall time") && !line.starts_with("Games per second") &&
        !line.starts_with("  \"wall_seconds\"") && !line.starts_with("  \"games_per_second\""))
      kept += line + "\n";
  return kept;
}

std::string text_of(const SimulationOptions& opt, const SimulationResult& r, bool json) {
  std::ostringstream out;
  if (json)
    print_json(out, opt, r);
  else
    print_report(out, opt, r);
  return without_timing(out.str());
}

// Every 20p step is counted once, under the help that made its win or the
// bonus; the bands hold every paid game; the paying games are those that paid.
TEST(Study, TheMeasuresAddUpToTheLedger) {
  for (Strategy s : {Strategy::basic, Strategy::none}) {
    for (std::uint64_t seed : {1, 5}) {
      SCOPED_TRACE(std::string(strategy_name(s)) + " seed " + std::to_string(seed));
      const SimulationResult r = run(20000, seed, s);
      const Tally& t = r.tally;
      const std::uint64_t by_source =
          std::accumulate(t.paid_by_source.begin(), t.paid_by_source.end(), std::uint64_t{0});
      EXPECT_EQ(by_source, t.steps_paid());
      EXPECT_EQ(t.paid_by_source[static_cast<std::size_t>(PaySource::other)], 0u);
      // A bonus brings £1.60 up by 40p and £2.40 by 60p: two or three steps each.
      const auto bonus = t.paid_by_source[static_cast<std::size_t>(PaySource::bonus)];
      EXPECT_GT(bonus, 0u);
      EXPECT_LE(bonus, 2 * t.wins[1] + 3 * t.wins[3]);
      EXPECT_EQ(std::accumulate(r.spread.bands.begin(), r.spread.bands.end(), std::uint64_t{0}),
                r.games);
      std::uint64_t paying = r.games - r.spread.bands[0];
      EXPECT_GT(paying, 0u);
      EXPECT_LE(paying, std::accumulate(t.wins.begin(), t.wins.end(), std::uint64_t{0}));
      EXPECT_GE(r.spread.most, 2500u);
      EXPECT_GE(r.spread.most_count, 1u);
      EXPECT_EQ(r.spread.batches.size(), kBatches);
      ReturnPair batched;
      for (const ReturnPair& b : r.spread.batches) batched.x += b.x, batched.s += b.s;
      EXPECT_EQ(batched, (ReturnPair{r.returns.x, r.returns.s}));
    }
  }
  // The player who never holds meets every kind of nudge; the basic one holds.
  const Tally none = run(20000, 7, Strategy::none, 4).tally,
              basic = run(20000, 1, Strategy::basic).tally;
  for (PaySource p : {PaySource::nudge_random, PaySource::nudge_skill, PaySource::spin_in})
    EXPECT_GT(none.paid_by_source[static_cast<std::size_t>(p)], 0u);
  EXPECT_EQ(none.paid_by_source[static_cast<std::size_t>(PaySource::after_holds)], 0u);
  EXPECT_GT(basic.paid_by_source[static_cast<std::size_t>(PaySource::after_holds)], 0u);
}

TEST(Study, GamesAddedUpKeepTheLargestAndItsCount) {
  GameSpread a, b;
  a.add_game(0, 100, 0);
  a.add_game(2500, 100, 0);
  a.add_game(2500, 100, 1);
  b.add_game(4000, 125, 0);
  b.add_game(100, 100, 1);
  GameSpread both = a;
  both += b;
  EXPECT_EQ(both.most, 4000u);
  EXPECT_EQ(both.most_count, 1u);
  a += a;
  EXPECT_EQ(a.most_count, 4u);
  EXPECT_EQ(both.batches.size(), 4u);  // a's two batches, then b's
  EXPECT_EQ(both.batches[2], (ReturnPair{4000, 125}));
  const std::array<std::uint64_t, kBands> bands = {1, 1, 0, 0, 0, 0, 0, 3};
  EXPECT_EQ(both.bands, bands);
}

// Over 30 seeds the stated 95% interval covers the return of nearly every
// run, and is not several times wider than the runs' own spread: for the
// player who never holds (whose games the books steer, where the interval
// that takes them as independent is about nine times too wide) from the
// spread of the machines, and for the basic player from batch means too.
TEST(Study, TheIntervalThatHoldsOverThirtySeeds) {
  struct Row {
    Strategy strategy;
    unsigned jobs;
    std::uint64_t games;
  };
  for (Row row : {Row{Strategy::none, 4, 40000}, Row{Strategy::basic, 4, 20000},
                  Row{Strategy::basic, 1, 20000}}) {
    SCOPED_TRACE(std::string(strategy_name(row.strategy)) + ", " + std::to_string(row.jobs) +
                 " machines");
    std::vector<double> returns, halves;
    std::vector<HonestInterval> intervals;
    for (std::uint64_t seed = 1; seed <= 30; ++seed) {
      const SimulationResult r = run(row.games, seed, row.strategy, row.jobs);
      const HonestInterval h = honest_interval(r.machine_returns, r.spread.batches);
      ASSERT_TRUE(h.low && h.high);
      EXPECT_EQ(h.by_machines, row.jobs >= kMachinesForSpread);
      returns.push_back(static_cast<double>(r.returns.x) / (static_cast<double>(r.returns.s) / 4));
      halves.push_back((*h.high - *h.low) / 2);
      intervals.push_back(h);
    }
    const double mean = std::accumulate(returns.begin(), returns.end(), 0.0) / 30;
    double squares = 0;
    for (double x : returns) squares += (x - mean) * (x - mean);
    const double spread = std::sqrt(squares / 29);
    const double stated = std::accumulate(halves.begin(), halves.end(), 0.0) / 30 / 1.96;
    int covered = 0;
    for (const HonestInterval& h : intervals) covered += *h.low <= mean && mean <= *h.high;
    EXPECT_GE(covered, 25) << "spread " << spread << ", stated " << stated;
    EXPECT_LT(stated / spread, 2.5) << "spread " << spread << ", stated " << stated;
    EXPECT_GT(stated / spread, 0.6) << "spread " << spread << ", stated " << stated;
  }
}

TEST(Study, TheIntervalOfFewUnitsOrNone) {
  // Fewer than two units: no interval; batch means below four machines.
  EXPECT_FALSE(honest_interval({}, {{100, 400}}).low);
  const HonestInterval two = honest_interval({{100, 400}, {300, 400}}, {{50, 200}, {150, 400}});
  EXPECT_FALSE(two.by_machines);
  EXPECT_EQ(two.units, 2u);
  // Units that all return the same: a width of nothing, around that return.
  const HonestInterval same = honest_interval({{100, 400}, {100, 400}, {100, 400}, {100, 400}}, {});
  EXPECT_TRUE(same.by_machines);
  EXPECT_DOUBLE_EQ(*same.low, 1.0);
  EXPECT_DOUBLE_EQ(*same.high, 1.0);
  EXPECT_DOUBLE_EQ(t95(1), 12.706);
  EXPECT_NEAR(t95(100), 1.984, 0.001);
}

// Sessions follow their rules: a session over has spent its money, gone
// ahead by enough, or played its games; every paid game belongs to one.
TEST(Study, SessionsKeepTheirRules) {
  struct Row {
    const char* what;
    Strategy strategy;
    SessionRules rules;
  };
  const Row rows[] = {
      {"until the money is gone", Strategy::none, {500, std::nullopt, std::nullopt}},
      {"a pound a player", Strategy::none, {100, std::nullopt, std::nullopt}},
      {"at most 30 games", Strategy::basic, {500, std::nullopt, 30}},
      {"until £5 ahead", Strategy::basic, {500, 500, std::nullopt}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    SimulationOptions opt;
    opt.games = 20000;
    opt.seed = 3;
    opt.strategy = row.strategy;
    opt.sessions = row.rules;
    const SimulationResult r = simulate(opt);
    const SessionTally& st = r.sessions;
    ASSERT_GT(st.ended, 10u);
    std::uint64_t games = 0, sessions = 0;
    for (const auto& [length, n] : st.lengths) {
      games += length * n;
      sessions += n;
      EXPECT_GE(length, 1u);
      if (row.rules.max_games) {
        EXPECT_LE(length, *row.rules.max_games);
      }
    }
    for (const auto& [length, n] : st.unfinished_lengths) games += length * n;
    EXPECT_EQ(sessions, st.ended);
    EXPECT_EQ(games, r.games);
    EXPECT_LE(st.unfinished(), 1u);
    EXPECT_LE(st.ended_ahead, st.ever_ahead);
    if (row.rules.stop_ahead_pence) {
      EXPECT_GT(st.ended_ahead, 0u);
      EXPECT_GE(st.ahead_by_quarters, st.ended_ahead * *row.rules.stop_ahead_pence * 4);
    }
    if (!row.rules.stop_ahead_pence && !row.rules.max_games) {
      // Only money running out ends these, and then nothing is left ahead.
      EXPECT_EQ(st.ended_ahead, 0u);
      // A pound is four credits: no session is shorter.
      EXPECT_GE(st.lengths.begin()->first, row.rules.budget_pence / 25);
    }
    EXPECT_EQ(r.new_games, 0u);  // a session's player leaves rather than press New
  }
}

TEST(Study, AStudyCanStartFromAnotherDrift) {
  SimulationOptions opt;
  opt.games = 2000;
  opt.seed = 2;
  opt.strategy = Strategy::none;
  opt.start_drift = -40.5;
  const SimulationResult r = simulate(opt);
  EXPECT_FLOAT_EQ(static_cast<float>(r.start.drift), -40.5f);
  const std::string text = text_of(opt, r, false);
  EXPECT_NE(text.find("Started from            the books of a Reset, the Drift set to -£40.50"),
            std::string::npos);
  opt.start_drift.reset();
  EXPECT_NE(text_of(opt, simulate(opt), false), text);
}

// Played apart as machines 1 to J of a study and added up, the report is the
// one of a run of J machines, to the byte; what is not of the study, or is
// damaged, is refused.
TEST(Study, MachinesPlayedApartAddUpToOneRun) {
  SimulationOptions whole;
  whole.games = 9001;
  whole.seed = 11;
  whole.strategy = Strategy::none;
  whole.jobs = 3;
  whole.sessions = SessionRules{500, 200, std::nullopt};
  whole.start_drift = 3.2;
  const SimulationResult all = simulate(whole);
  std::vector<ReportText> parts;
  for (unsigned k = 1; k <= 3; ++k) {
    SimulationOptions one = whole;
    one.jobs = 1;
    one.machines = 3;
    one.machine = k;
    std::ostringstream out;
    print_json(out, one, simulate(one));
    parts.push_back({"machine" + std::to_string(k) + ".json", out.str()});
  }
  std::swap(parts[0], parts[2]);  // in any order
  MergedStudy merged;
  std::string error;
  ASSERT_TRUE(merge_reports(parts, merged, error)) << error;
  for (bool json : {false, true}) {
    merged.options.json = json;
    EXPECT_EQ(text_of(merged.options, merged.result, json), text_of(whole, all, json));
  }
  // The merged report merges again to itself.
  std::ostringstream again;
  print_json(again, merged.options, merged.result);
  MergedStudy twice;
  ASSERT_TRUE(merge_reports({{"merged.json", again.str()}}, twice, error)) << error;
  EXPECT_EQ(text_of(twice.options, twice.result, true), text_of(whole, all, true));

  auto refused = [&](std::vector<ReportText> reports, const std::string& why) {
    MergedStudy m;
    std::string e;
    EXPECT_FALSE(merge_reports(reports, m, e));
    EXPECT_NE(e.find(why), std::string::npos) << e;
  };
  auto edited = [&](std::size_t i, const std::string& from, const std::string& to) {
    std::vector<ReportText> r = parts;
    const std::size_t at = r[i].text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) r[i].text.replace(at, from.size(), to);
    return r;
  };
  refused({parts[0], parts[1]}, "is missing");
  refused({parts[0], parts[1], parts[2], parts[1]}, "comes twice");
  refused(edited(1, "\"strategy\": \"none\"", "\"strategy\": \"basic\""), "the strategy differs");
  refused(edited(1, "\"seed\": 11,", "\"seed\": 12,"), "the seed differs");
  refused(edited(2, "\"version\": \"", "\"version\": \"0."), "the version of Plindle differs");
  refused(edited(2, "\"budget\": 5.00", "\"budget\": 6.00"), "the sessions differs");
  refused(edited(0, "\"bands\": [", "\"bands\": [1"), "do not agree");
  std::vector<ReportText> cut = parts;
  cut[1].text.resize(cut[1].text.size() / 2);
  refused(cut, "not a JSON report");
  SimulationOptions chosen = whole;
  chosen.seed.reset();
  std::ostringstream unseeded;
  print_json(unseeded, chosen, simulate(chosen));
  refused({{"unseeded.json", unseeded.str()}}, "need --seed S");
}

}  // namespace
}  // namespace plindle::test
