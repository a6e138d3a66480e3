// The simulator: reproducible runs, the books' rules, reports that add up,
// and a tick path that allocates nothing once play is under way.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <new>
#include <sstream>
#include <thread>
#include <vector>

#include "app/ledger.hpp"
#include "app/report.hpp"
#include "app/simulate.hpp"
#include "machine/front_end.hpp"
#include "machine/saved_file.hpp"
#include "payouts/pay_table.hpp"
#include "platform/format.hpp"

namespace {
std::atomic<long> g_allocations{0};
}  // namespace

void* operator new(std::size_t n) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
// Out of line: inlined where GCC cannot see into the operator new above, its
// free() looks mismatched to -Wmismatched-new-delete.
[[gnu::noinline]] void operator delete(void* p) noexcept {
  std::free(p);
}
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept {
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

// The slots' pictures and the lamps' flashing are for the eye and decide
// nothing: runs with and without them report the same, to the byte and to
// the virtual millisecond, over seeds and strategies, streaks and jackpot
// repeats included.
TEST(Simulator, ThePicturesAndTheLampsFlashingChangeNoOutcome) {
  for (Strategy s : {Strategy::basic, Strategy::none}) {
    for (std::uint64_t seed : {1u, 2u, 12345u}) {
      SCOPED_TRACE(std::string(strategy_name(s)) + " seed " + std::to_string(seed));
      MachineRun run;
      run.games = 5000;
      run.seed = seed;
      run.strategy = s;
      SimulationOptions opt;
      opt.games = run.games;
      opt.seed = seed;
      opt.strategy = s;
      SimulationResult without = simulate_one(run);
      run.pictures = true;
      SimulationResult with = simulate_one(run);
      EXPECT_EQ(with.virtual_ms, without.virtual_ms);
      EXPECT_GT(with.tally.repeats_offered[Tally::jackpot] + with.tally.streaks[Tally::red] +
                    with.tally.streaks[Tally::blue] + with.tally.streaks[Tally::mixed],
                0u);
      EXPECT_EQ(json_without_timing(opt, with), json_without_timing(opt, without));
    }
  }
}

TEST(Simulator, BooksKeepTheirRulesAndTheReportAddsUp) {
  for (Strategy s : {Strategy::basic, Strategy::none}) {
    MachineRun run;
    run.games = 20000;
    run.seed = 3;
    run.strategy = s;
    SimulationResult r = simulate_one(run);
    EXPECT_EQ(r.games, 20000u);
    EXPECT_DOUBLE_EQ(r.end.money_in - r.start.money_in, 0.25 * 20000);
    // Coins go into the Hopper or the CashBox and wins out of the Hopper.
    double before = r.start.hopper + r.start.cashbox + r.start.money_out - r.start.money_in;
    double after = r.end.hopper + r.end.cashbox + r.end.money_out - r.end.money_in;
    EXPECT_NEAR(before, after, (r.end.money_in + r.end.money_out) * 1e-3);
    // Every 20p step is counted once by its prize and once by the pot it came from,
    // and each reached the bank in some paid game.
    std::uint64_t wins = 0, steps = 0;
    for (std::size_t i = 0; i < 11; ++i) {
      wins += r.tally.wins[i];
      steps += r.tally.paid_steps[i];
    }
    EXPECT_GT(wins, 0u);
    EXPECT_EQ(r.tally.paid_steps[11], 0u);
    EXPECT_EQ(steps, r.tally.steps_paid());
    EXPECT_EQ(r.tally.steps_from_drift + r.tally.steps_from_streak_pot, steps);
    EXPECT_EQ(r.returns.x, 20 * steps);
    EXPECT_EQ(r.returns.s, 100 * r.games + 25 * r.tally.repeats_taken[Tally::jackpot]);
    // The machine's books are single precision: each 20p step rounds a little.
    double out = r.end.money_out - r.start.money_out;
    EXPECT_NEAR(0.2 * static_cast<double>(steps), out, out * 1e-3);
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

// The value of a key in the report's JSON, as written.
std::string json_value(const std::string& json, const std::string& key) {
  std::size_t at = json.find("\"" + key + "\": ");
  if (at == std::string::npos) return "(missing)";
  at += key.size() + 4;
  return json.substr(at, json.find_first_of(",}\n", at) - at);
}

std::string report(const SimulationOptions& opt, const SimulationResult& r) {
  std::ostringstream out;
  print_report(out, opt, r);
  return out.str();
}

// Whole pence of a JSON money value such as 750.25.
std::int64_t pence(const std::string& v) {
  std::size_t point = v.find('.');
  EXPECT_EQ(v.size() - point, 3u) << v << " is rounded to the penny";
  return std::stoll(v.substr(0, point)) * 100 + std::stoll(v.substr(point + 1));
}

TEST(Simulator, LedgerTotalsAreExactWhateverTheJobs) {
  for (unsigned jobs : {1u, 3u}) {
    SimulationOptions opt;
    opt.games = 3001;
    opt.seed = 4;
    opt.jobs = jobs;
    SimulationResult r = simulate(opt);
    std::string json = json_without_timing(opt, r);
    SCOPED_TRACE(json);
    EXPECT_EQ(r.games, 3001u);
    EXPECT_EQ(json_value(json, "money_in"), "750.25");
    EXPECT_EQ(json_value(json, "take"), "150.05");
    EXPECT_EQ(pence(json_value(json, "money_out")),
              20 * static_cast<std::int64_t>(r.tally.steps_paid()));
    // The pots: 16p and 4p of every stake in, every step out of one of them.
    EXPECT_EQ(json_value(json, "pots"), "{\"drift\": {\"in\": 480.16");
    std::int64_t drift_out = pence(json_value(json, "out"));
    EXPECT_EQ(drift_out, 20 * static_cast<std::int64_t>(r.tally.steps_from_drift));
  }
}

TEST(Ledger, EveryStakeAndStepInWholePence) {
  Tally t;
  t.paid_games = 7;
  t.steps_from_drift = 30;
  t.steps_from_streak_pot = 5;
  t.paid_steps[1] = 8;    // a £1.60 win
  t.paid_steps[10] = 25;  // a jackpot
  t.paid_steps[11] = 2;   // a bonus of no ladder prize
  t.wins[1] = 1;
  t.wins[10] = 1;
  t.repeats_taken = {3, 1};
  Ledger l = ledger_of(t, ReturnSums{});
  EXPECT_EQ(l.money_in, 7 * 25);
  EXPECT_EQ(l.drift_in, 7 * 16);
  EXPECT_EQ(l.streak_pot_in, 7 * 4);
  EXPECT_EQ(l.take, 7 * 5);
  EXPECT_EQ(l.drift_in + l.streak_pot_in + l.take, l.money_in);
  EXPECT_EQ(l.money_out, 35 * 20);
  EXPECT_EQ(l.drift_out, 30 * 20);
  EXPECT_EQ(l.streak_pot_out, 5 * 20);
  EXPECT_EQ(l.paid[1], 160);
  EXPECT_EQ(l.paid[10], 500);
  EXPECT_EQ(l.paid[11], 40);
  // A quarter credit a jackpot repeat, 6.25p; streak repeats cost nothing.
  EXPECT_EQ(l.repeat_charges_quarters, 3u * 25);
  EXPECT_EQ(l.hits, 2u);
  EXPECT_DOUBLE_EQ(*l.hit_rate, 2.0 / 7);
  EXPECT_DOUBLE_EQ(*l.payout_percent, 700.0 / 175 * 100);
  EXPECT_FALSE(l.player_return) << "no game's return was summed";
}

// The simulator and the Books window both take a game's return from here:
// what the tally gained since the game's Start, a jackpot repeat raising the
// stake by its quarter credit and a streak repeat by nothing.
TEST(Ledger, TheGameInHandIsWhatTheTallyGainedSinceItsStart) {
  Tally t;
  t.steps_from_drift = 40;  // games before this one
  t.steps_from_streak_pot = 3;
  t.repeats_taken = {2, 4};
  GameInHand hand;
  hand.begin(t);
  EXPECT_EQ(hand.so_far(t), GameReturn{}) << "nothing yet";

  t.steps_from_drift += 125;  // the jackpot repeat's £25
  ++t.repeats_taken[Tally::jackpot];
  t.steps_from_streak_pot += 10;  // a streak repeat's £2
  ++t.repeats_taken[Tally::streak];
  const GameReturn game = hand.so_far(t);
  EXPECT_EQ(game, (GameReturn{135, 1}));
  EXPECT_EQ(game.pence(), 2700u);
  EXPECT_EQ(game.stake_quarters(), 125u) << "25p and 6.25p, in quarter pence";

  ReturnSums sums;
  sums.add_game(game);
  EXPECT_DOUBLE_EQ(*player_return(sums).ratio, 2700 / 31.25);

  hand.begin(t);  // the next game starts where this one ended
  ++t.steps_from_drift;
  EXPECT_EQ(hand.so_far(t), (GameReturn{1, 0}));
}

// The return worked out here from the games themselves: the ratio of sums,
// and the delta method's standard error from each game's residual.
struct Game {
  std::uint64_t steps, repeats;
};
void expect_return_of(const std::vector<Game>& games) {
  ReturnSums sums;
  double x = 0, s = 0;
  for (const Game& g : games) {
    sums.add_game(g.steps, g.repeats);
    x += 20.0 * static_cast<double>(g.steps);
    s += 25 + 6.25 * static_cast<double>(g.repeats);
  }
  PlayerReturn got = player_return(sums);
  EXPECT_EQ(sums.games, games.size());
  if (games.empty()) {
    EXPECT_FALSE(got.ratio);
    EXPECT_FALSE(got.ci_low);
    return;
  }
  double ratio = x / s, n = static_cast<double>(games.size()), squares = 0;
  ASSERT_TRUE(got.ratio);
  EXPECT_NEAR(*got.ratio, ratio, 1e-12);
  if (games.size() < 2) {
    EXPECT_FALSE(got.ci_low) << "one game gives no interval";
    return;
  }
  for (const Game& g : games) {
    double d =
        20.0 * static_cast<double>(g.steps) - ratio * (25 + 6.25 * static_cast<double>(g.repeats));
    squares += d * d;
  }
  double se = std::sqrt(squares / n / (n - 1)) / (s / n);
  ASSERT_TRUE(got.ci_low && got.ci_high);
  EXPECT_NEAR(*got.ci_low, ratio - 1.96 * se, 1e-12);
  EXPECT_NEAR(*got.ci_high, ratio + 1.96 * se, 1e-12);
}

TEST(Ledger, PlayersReturnWithItsIntervalByTheDeltaMethod) {
  const std::vector<std::vector<Game>> cases = {
      {},
      {{5, 0}},
      {{0, 0}, {0, 0}, {0, 0}},                  // nothing back: an interval of no width
      {{5, 0}, {0, 0}, {0, 0}, {8, 0}, {1, 0}},  // paid games alone
      {{125, 2}, {0, 0}, {3, 0}, {125, 1}, {0, 0}, {12, 0}},  // jackpot repeats raise the stake
  };
  for (const auto& games : cases) {
    SCOPED_TRACE(games.size());
    expect_return_of(games);
  }
  // The machines of a run add up to one machine that played all their games.
  ReturnSums a, b, all;
  for (std::uint64_t i = 0; i < 40; ++i) {
    Game g{i * 7 % 11, i % 9 == 0 ? 1u : 0u};
    (i % 3 ? a : b).add_game(g.steps, g.repeats);
    all.add_game(g.steps, g.repeats);
  }
  a += b;
  EXPECT_EQ(a.games, all.games);
  EXPECT_EQ(a.x, all.x);
  EXPECT_EQ(a.s, all.s);
  EXPECT_EQ(player_return(a).ratio, player_return(all).ratio);
  EXPECT_NEAR(*player_return(a).ci_low, *player_return(all).ci_low, 1e-15);
}

TEST(Simulator, ReportNamesEachPrizeByTheLineOfThePayTable) {
  SimulationOptions opt;
  opt.games = 200;
  opt.seed = 1;
  std::ostringstream out;
  print_report(out, opt, simulate(opt));
  std::string text = out.str();
  std::size_t from = text.find("Wins by prize");
  ASSERT_NE(from, std::string::npos) << text;
  for (int lamp = 1; lamp <= 11; ++lamp) {
    const PayLine& line = line_of_lamp(lamp);
    EXPECT_EQ(line.lamp, lamp);
    std::string amount(money(line.prize).view());
    std::size_t at = text.find("\n  " + amount + " ", from);
    ASSERT_NE(at, std::string::npos) << amount << "\n" << text;
    std::size_t label = text.find_first_not_of(' ', at + 3 + amount.size());
    EXPECT_EQ(text.compare(label, std::strlen(line.label), line.label), 0)
        << amount << ": " << text.substr(at, 40);
    from = at + 1;  // in the ladder's order
  }
}

// Books so large that single precision cannot add a stake: the machine's own
// figures stand still while the ledger counts every penny.
class SimulatorOnDisk : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = std::filesystem::temp_directory_path() /
          ("plindle-sim-" + std::to_string(::getpid()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir);
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
  void put(const std::string& books) {
    std::ofstream(dir / "game.dat", std::ios::binary)
        << books << "0\r\n0\r\n\r\n1\r\n2\r\n3\r\n1\r\n\"off\"\r\n\"no\"\r\n1\r\n";
  }
  std::filesystem::path dir;
};

TEST_F(SimulatorOnDisk, LedgerIsExactWhereTheMachinesBooksAreNot) {
  // Money In, Money Out, Last Win, Hopper, CashBox, Streak Pot, then Drift and take.
  put("10000000\r\n8000000\r\n0\r\n125\r\n0\r\n0\r\n");
  SimulationOptions opt;
  opt.games = 2000;
  opt.seed = 2;
  opt.data_dir = dir.string();
  SimulationResult r = simulate(opt);
  EXPECT_EQ(r.end.money_in, r.start.money_in) << "a float of ten million cannot add 25p";
  std::string json = json_without_timing(opt, r);
  EXPECT_EQ(json_value(json, "money_in"), "500.00");
  EXPECT_EQ(json_value(json, "beyond_whole_pence"), "true");
  double payout = std::stod(json_value(json, "payout_percent"));
  EXPECT_NEAR(payout, static_cast<double>(r.returns.x) / 50000 * 100, 1e-6);
  EXPECT_GT(payout, 1.0);
  std::string text = report(opt, r);
  EXPECT_NE(text.find("Money In                £500.00"), std::string::npos) << text;
  EXPECT_NE(text.find("passed £131,072"), std::string::npos) << text;
}

// The simulator reads game.dat once, whole, while the player's window saves
// into the folder: every read is a whole file, one save's books or another's.
TEST_F(SimulatorOnDisk, ReadsAWholeFileWhileAnotherProgramSaves) {
  std::atomic<bool> stop{false};
  std::thread saver([&] {
    SavedFile file(dir);
    Machine m;
    std::string error;
    for (int i = 0; !stop; ++i) {
      m.money_in = i % 2 ? 1000000.25f : 200;
      m.money_out = m.money_in - 20;
      ASSERT_TRUE(file.write(m, error)) << error;
    }
  });
  int reads = 0;
  while (reads < 300) {
    StartingBooks books = read_data_dir(dir.string());
    ASSERT_EQ(books.problem, "");
    if (!books.file) continue;  // before the first save
    ++reads;
    Machine m;
    ASSERT_TRUE(read_saved_values(*books.file, m)) << *books.file;
    ASSERT_TRUE(m.money_in == 200 || m.money_in == 1000000.25f) << m.money_in;
    ASSERT_EQ(m.money_out, m.money_in - 20);
  }
  stop = true;
  saver.join();
}

TEST(Simulator, ReportOfNoGamesOneGameAndAChosenSeed) {
  SimulationOptions opt;
  opt.games = 0;
  SimulationResult none = simulate(opt);
  std::string text = report(opt, none), json = json_without_timing(opt, none);
  EXPECT_NE(text.find("0 paid games,"), std::string::npos) << text;
  for (const char* figure : {"Payout                  n/a", "Player's return         n/a",
                             "Hit rate                n/a", "Games per second        n/a"})
    EXPECT_NE(text.find(figure), std::string::npos) << figure << "\n" << text;
  for (const char* key : {"payout_percent", "mean", "ci95_low", "hit_rate"})
    EXPECT_EQ(json_value(json, key), "null") << key;

  // The seed chosen for an unseeded run is reported and repeats the run.
  opt.games = 1;
  SimulationResult one = simulate(opt);
  text = report(opt, one);
  json = json_without_timing(opt, one);
  EXPECT_NE(text.find("1 paid game,"), std::string::npos) << text;
  EXPECT_EQ(json_value(json, "seed_chosen"), "true");
  std::string seed = std::to_string(one.seed);
  EXPECT_EQ(json_value(json, "seed"), seed);
  EXPECT_NE(text.find("--seed " + seed + " repeats it"), std::string::npos) << text;
  opt.games = 500;
  SimulationResult chosen = simulate(opt);
  SimulationOptions again = opt;
  again.seed = chosen.seed;
  std::string a = json_without_timing(opt, chosen), b = json_without_timing(again, simulate(again));
  EXPECT_EQ(a.substr(a.find("\"jobs\"")), b.substr(b.find("\"jobs\"")));
}

TEST(Simulator, NegativeAmountsPutTheMinusBeforeThePound) {
  // The basic player drives the Drift below zero.
  SimulationOptions opt;
  opt.games = 3000;
  opt.seed = 1;
  SimulationResult r = simulate(opt);
  ASSERT_LT(r.end.drift, 0);
  std::string text = report(opt, r);
  EXPECT_NE(text.find("-£"), std::string::npos) << text;
  EXPECT_EQ(text.find("£-"), std::string::npos) << text;
}

TEST(Simulator, AGameThatDoesNotComeBackEndsTheRunNamingSeedAndGame) {
  // Reel 3 held during its own spin waits for Cancel, which this player never
  // presses: the game never comes back to Start, though timers keep ticking.
  MachineRun run;
  run.games = 10;
  run.seed = 9;
  run.prepare = [](Machine& m) {
    m.reelspin_mode = 2;
    m.hold_offer = Word::yes;
    m.click(SlotId::start);
    for (int n = 0; n < 100 && !m.running(TimerId::reelspin3); ++n) m.step(m.now() + 1000);
    m.advance(150);
    m.click(SlotId::hold3);
  };
  SimulationResult r = simulate_one(run);
  EXPECT_EQ(r.games, 1u);
  EXPECT_NE(r.stuck.find("game 1 of the machine with seed 9 has not come back to Start"),
            std::string::npos)
      << r.stuck;
  EXPECT_GE(r.virtual_ms, kWatchdogMs);
  EXPECT_LT(r.virtual_ms, kWatchdogMs + 60000);
  // The waiting reel's ticks are passed in bulk up to the watchdog's mark:
  // the run ends where running every one of them ends it.
  run.quiet_timers = 0;
  SimulationResult every = simulate_one(run);
  EXPECT_EQ(r.virtual_ms, every.virtual_ms);
  EXPECT_EQ(r.ticks, every.ticks);
  EXPECT_EQ(r.stuck, every.stuck);
}

TEST(Simulator, AnInterruptEndsTheRunOnceTheGameInHandIsOver) {
  std::atomic<bool> interrupt{false};
  MachineRun run;
  run.games = 1000;
  run.seed = 3;
  run.interrupt = &interrupt;
  run.prepare = [&](Machine& m) {
    m.click(SlotId::start);
    interrupt = true;
  };
  SimulationResult r = simulate_one(run);
  EXPECT_TRUE(r.interrupted);
  EXPECT_EQ(r.games, 1u);
  EXPECT_GE(r.virtual_ms, 650) << "the spin in hand was played out";

  // Interrupted before any game: nothing is played, and the report says so.
  SimulationOptions opt;
  opt.games = 1000;
  opt.seed = 3;
  opt.jobs = 2;
  opt.interrupt = &interrupt;
  SimulationResult none = simulate(opt);
  EXPECT_EQ(none.games, 0u);
  EXPECT_NE(report(opt, none).find("0 paid games of 1000 asked (interrupted)"), std::string::npos)
      << report(opt, none);
  EXPECT_EQ(json_value(json_without_timing(opt, none), "interrupted"), "true");
}

TEST(Simulator, PlayAllocatesNothingOnceUnderWay) {
  // A first run warms up whatever a machine sets up once; a second machine,
  // made before counting starts, then plays without touching the heap.
  MachineRun run;
  run.games = 2000;
  run.seed = 5;
  simulate_one(run);
  run.games = 20000;
  run.seed = 6;
  long before = g_allocations.load();
  SimulationResult r = simulate_one(run);
  long during = g_allocations.load() - before;
  EXPECT_EQ(r.games, 20000u);
  // A machine and its player take a handful of allocations to set up.
  EXPECT_LT(during, 20);
}

}  // namespace
}  // namespace plindle::test
