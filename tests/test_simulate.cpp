// The simulator: reproducible runs, the books' rules, reports that add up,
// and a tick path that allocates nothing once play is under way.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <new>
#include <sstream>

#include "app/simulate.hpp"

namespace {
std::atomic<long> g_allocations{0};
}  // namespace

void* operator new(std::size_t n) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}

namespace plindle::test {
namespace {

std::string json_without_timing(const SimulationOptions& opt, const SimulationResult& r) {
  std::ostringstream out;
  print_json(out, opt, r);
  std::string s = out.str(), kept;
  std::istringstream in(s);
  for (std::string line; std::getline(in, line);)
    if (line.find("wall_seconds") == std::string::npos &&
        line.find("games_per_second") == std::string::npos)
      kept += line + "\n";
  return kept;
}

TEST(Simulator, SameSeedSameReport) {
  for (Strategy s : {Strategy::basic, Strategy::none}) {
    SimulationOptions opt;
    opt.games = 3000;
    opt.seed = 7;
    opt.strategy = s;
    std::string a = json_without_timing(opt, simulate(opt));
    std::string b = json_without_timing(opt, simulate(opt));
    EXPECT_EQ(a, b);
    opt.seed = 8;
    EXPECT_NE(a, json_without_timing(opt, simulate(opt)));
  }
}

TEST(Simulator, BooksKeepTheirRulesAndTheReportAddsUp) {
  for (Strategy s : {Strategy::basic, Strategy::none}) {
    SimulationResult r = simulate_one(20000, 3, true, s, "");
    EXPECT_EQ(r.games, 20000u);
    EXPECT_DOUBLE_EQ(r.end.money_in - r.start.money_in, 0.25 * 20000);
    // Coins go into the Hopper or the CashBox and wins out of the Hopper.
    double before = r.start.hopper + r.start.cashbox + r.start.money_out - r.start.money_in;
    double after = r.end.hopper + r.end.cashbox + r.end.money_out - r.end.money_in;
    EXPECT_NEAR(before, after, (r.end.money_in + r.end.money_out) * 1e-3);
    // Every win is counted once by its prize, and every payment by the prize it paid.
    std::uint64_t wins = 0;
    double paid = 0;
    for (std::size_t i = 0; i < 11; ++i) {
      wins += r.tally.wins[i];
      paid += r.tally.paid[i];
    }
    EXPECT_GT(wins, 0u);
    // The books are single precision: each 20p step rounds a little.
    double out = r.end.money_out - r.start.money_out;
    EXPECT_NEAR(paid, out, out * 1e-3);
    EXPECT_DOUBLE_EQ(r.sum_x, out);
    EXPECT_EQ(r.tally.paid_games, 20000u);
    EXPECT_GT(r.virtual_ms, 20000 * 600);
    if (s == Strategy::none) {
      EXPECT_EQ(r.tally.good_holds, 0u);
      EXPECT_EQ(r.tally.let_em_spin, 0u);
    } else {
      EXPECT_GT(r.tally.let_em_spin, 0u);
    }
  }
}

TEST(Simulator, JobsAddUpToTheGamesAsked) {
  SimulationOptions opt;
  opt.games = 5001;
  opt.seed = 11;
  opt.jobs = 2;
  SimulationResult r = simulate(opt);
  EXPECT_EQ(r.games, 5001u);
  EXPECT_EQ(r.tally.paid_games, 5001u);
  EXPECT_DOUBLE_EQ(r.end.money_in - r.start.money_in, 0.25 * 5001);
}

TEST(Simulator, PlayAllocatesNothingOnceUnderWay) {
  // A first run warms up whatever a machine sets up once; a second machine,
  // made before counting starts, then plays without touching the heap.
  simulate_one(2000, 5, true, Strategy::basic, "");
  long before = g_allocations.load();
  SimulationResult r = simulate_one(20000, 6, true, Strategy::basic, "");
  long during = g_allocations.load() - before;
  EXPECT_EQ(r.games, 20000u);
  // A machine and its player take a handful of allocations to set up.
  EXPECT_LT(during, 20);
}

}  // namespace
}  // namespace plindle::test
