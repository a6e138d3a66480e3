// The simulator's series: the books every N paid games in a CSV table, whose
// rows are what runs of that many games report, without changing the run.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/report.hpp"
#include "app/simulate.hpp"
#include "machine/front_end.hpp"

namespace plindle::test {
namespace {

namespace fs = std::filesystem;

// The columns the series promises, in order.
const std::vector<std::string> kColumns = {
    "games",          "money_in", "money_out",  "payout_percent", "player_return", "return_ci_low",
    "return_ci_high", "drift",    "streak_pot", "hopper",         "cashbox",       "actual_percent",
    "hit_rate",       "jackpots", "streaks",    "repeats_taken"};

// Tests for the simulator's series option: simulate writes a CSV of the machine's books every N
// games, and the tests read it back through split, read and Series. Rows are compared with the
// JSON report through json_number and expect_row_is_report, including reports from shorter runs
// and from runs without a series. Runs with several jobs write one file per machine named by
// series_file, and their last rows must add up to the report. The cli helper runs the built
// command-line program through the shell to check its options, exit statuses and help.
std::vector<std::string> split(const std::string& line) {
  std::vector<std::string> fields;
  std::stringstream in(line);
  for (std::string f; std::getline(in, f, ',');) fields.push_back(f);
  // getline yields no field after a trailing comma, so an empty last field is added to keep the
  // field count equal to the header's.
  if (!line.empty() && line.back() == ',') fields.emplace_back();
  return fields;
}

// comment keeps the last # line, and each row maps a header column to its text.
struct Series {
  std::string comment;
  std::vector<std::string> header;
  std::vector<std::map<std::string, std::string>> rows;
  double num(std::size_t row, const std::string& column) const {
    const std::string& v = rows.at(row).at(column);
    // An empty field becomes NaN, so a figure left blank compares as NaN. at() throws on a missing
    // row or column.
    return v.empty() ? NAN : std::stod(v);
  }
};

// Comment lines must come before the header. The first other line is the header, and each later
// line is a row that must have as many fields as the header.
Series read(const fs::path& path) {
  Series s;
  std::ifstream in(path);
  EXPECT_TRUE(in) << path;
  for (std::string line; std::getline(in, line);) {
    if (line.starts_with("#")) {
      EXPECT_TRUE(s.header.empty()) << "a comment after the header";
      s.comment = line;
    } else if (s.header.empty()) {
      s.header = split(line);
    } else {
      std::vector<std::string> fields = split(line);
      EXPECT_EQ(fields.size(), s.header.size()) << line;
      std::map<std::string, std::string> row;
      for (std::size_t i = 0; i < fields.size() && i < s.header.size(); ++i)
        row[s.header[i]] = fields[i];
      s.rows.push_back(row);
    }
  }
  return s;
}

// The value of a key of the JSON report ("money_in": 12.34 -> "12.34"), the
// first one found after `after` when given.
double json_number(const std::string& json, const std::string& key, const std::string& after = "") {
  // Searching from the quoted "after" key finds, for example, the "drift" under "end" instead of
  // an earlier one. If that key is absent, find starts from npos and the lookup fails.
  std::size_t from = after.empty() ? 0 : json.find("\"" + after + "\"");
  std::size_t at = json.find("\"" + key + "\": ", from);
  EXPECT_NE(at, std::string::npos) << key;
  if (at == std::string::npos) return NAN;
  // The +4 skips the key's two quotes, the colon and the space. stod reads the number and stops at
  // the comma after it.
  std::string rest = json.substr(at + key.size() + 4);
  // A null value becomes NaN, to match an empty CSV field.
  if (rest.starts_with("null")) return NAN;
  return std::stod(rest);
}

std::string json_of(const SimulationOptions& opt, const SimulationResult& r) {
  std::ostringstream out;
  print_json(out, opt, r);
  return out.str();
}

class SeriesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and test name keep runs apart. A folder left by an earlier run is removed
    // first.
    dir = fs::temp_directory_path() /
          ("plindle-series-" + std::to_string(::getpid()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  fs::path dir;
};

// The figures the last row shares with the report: each to the places it is written with.
void expect_row_is_report(const Series& s, std::size_t row, const std::string& json) {
  // Each tolerance is half a unit in the last place the figure is written with. "end" picks the
  // machine's books at the end of the run.
  const struct {
    const char* column;
    const char* key;
    const char* after;
    double tolerance;
  } shared[] = {
      {"games", "games", "", 0},
      {"money_in", "money_in", "", 0.001},
      {"money_out", "money_out", "", 0.001},
      {"payout_percent", "payout_percent", "", 0.00005},
      {"player_return", "mean", "", 0.0000005},
      {"return_ci_low", "ci95_low", "", 0.0000005},
      {"return_ci_high", "ci95_high", "", 0.0000005},
      {"hit_rate", "hit_rate", "", 0.0000005},
      // The machine's own books at the end of the run, which the report rounds to the penny.
      {"drift", "drift", "end", 0.005},
      {"streak_pot", "streak_pot", "end", 0.005},
      {"hopper", "hopper", "end", 0.005},
      {"cashbox", "cashbox", "end", 0.005},
  };
  for (const auto& f : shared) {
    double want = json_number(json, f.key, f.after), got = s.num(row, f.column);
    // Where the report has null, the row must be empty, which num turns into NaN.
    if (std::isnan(want))
      EXPECT_TRUE(std::isnan(got)) << f.column;
    else
      EXPECT_NEAR(got, want, f.tolerance) << f.column << " at row " << row;
  }
}

TEST_F(SeriesTest, ColumnsAndRowsEveryNGamesEndingWithTheReport) {
  for (Strategy strategy : {Strategy::basic, Strategy::none}) {
    SimulationOptions opt;
    opt.games = 4500;
    opt.seed = 11;
    opt.strategy = strategy;
    opt.series = (dir / "run.csv").string();
    opt.every = 1000;
    SimulationResult r = simulate(opt);
    ASSERT_EQ(r.series_error, "");
    Series s = read(opt.series);
    EXPECT_EQ(s.comment, "# plindle simulate strategy=" + std::string(strategy_name(strategy)) +
                             " seed=11 games=4500 jobs=1");
    EXPECT_EQ(s.header, kColumns);
    // The machine before its first game, every 1000 games, and the end of the run.
    ASSERT_EQ(s.rows.size(), 6u);
    // With 4500 games every 1000, the rows fall at 0, then 1000 to 4000, then 4500 for the end,
    // which makes 6.
    const double games[] = {0, 1000, 2000, 3000, 4000, 4500};
    for (std::size_t i = 0; i < s.rows.size(); ++i) EXPECT_EQ(s.num(i, "games"), games[i]);
    // Figures that need games are empty before the first.
    for (const char* c : {"payout_percent", "player_return", "return_ci_low", "hit_rate"})
      EXPECT_EQ(s.rows[0].at(c), "") << c;
    EXPECT_EQ(s.num(0, "money_in"), 0);
    EXPECT_EQ(s.num(0, "hopper"), 125);  // the books of a Reset
    expect_row_is_report(s, s.rows.size() - 1, json_of(opt, r));
    const Tally& t = r.tally;
    EXPECT_EQ(s.num(5, "jackpots"), t.wins[10]);
    EXPECT_EQ(s.num(5, "streaks"),
              t.streaks[Tally::red] + t.streaks[Tally::blue] + t.streaks[Tally::mixed]);
    EXPECT_EQ(s.num(5, "repeats_taken"),
              t.repeats_taken[Tally::jackpot] + t.repeats_taken[Tally::streak]);
    // The machine's books exactly as it holds them, every bit of the float.
    EXPECT_EQ(static_cast<float>(s.num(5, "drift")), static_cast<float>(r.end.drift));
    EXPECT_EQ(static_cast<float>(s.num(5, "streak_pot")), static_cast<float>(r.end.streak_pot));
    EXPECT_EQ(static_cast<float>(s.num(5, "hopper")), static_cast<float>(r.end.hopper));
    EXPECT_EQ(static_cast<float>(s.num(5, "cashbox")), static_cast<float>(r.end.cashbox));
    // Counts only grow.
    for (std::size_t i = 1; i < s.rows.size(); ++i)
      for (const char* c : {"money_in", "money_out", "jackpots", "streaks", "repeats_taken"})
        EXPECT_LE(s.num(i - 1, c), s.num(i, c)) << c;
  }
}

TEST_F(SeriesTest, TheMachinesBooksAreTakenAsItHoldsThem) {
  // A machine put in a state of its own: its Actual % is its own figure (it
  // moves only with payments), not one worked out from the other books.
  std::FILE* out = std::tmpfile();
  ASSERT_TRUE(out);
  // simulate_one writes only the machine's rows to the given FILE, and prepare sets the state
  // before the first game.
  MachineRun run;
  run.games = 10;
  run.seed = 1;
  run.series = out;
  run.every = 10;
  run.prepare = [](Machine& m) {
    m.actual_percent = 12.5f;
    m.drift = 1e7f;  // where single precision keeps no pence
  };
  simulate_one(run);
  std::rewind(out);
  // A machine's rows alone (the run writes the lines above them): the
  // first is the machine before its first game.
  char line[512] = "";
  ASSERT_TRUE(std::fgets(line, sizeof line, out));
  std::fclose(out);
  std::string first = line;
  // The newline is dropped before splitting. Fields 7 and 11 are drift and actual_percent in
  // kColumns.
  std::vector<std::string> f = split(first.substr(0, first.size() - 1));
  ASSERT_EQ(f.size(), kColumns.size());
  EXPECT_EQ(f[7], "10000000");  // drift
  EXPECT_EQ(f[11], "12.5");     // actual_percent
}

TEST_F(SeriesTest, EachRowIsWhatARunOfThatManyGamesReports) {
  SimulationOptions opt;
  opt.games = 3000;
  opt.seed = 4;
  opt.series = (dir / "long.csv").string();
  opt.every = 700;
  simulate(opt);
  Series s = read(opt.series);
  ASSERT_EQ(s.rows.size(), 6u);  // 0, 700, 1400, 2100, 2800, 3000
  // Rows 1 and 3 fall at 700 and 2100 games. A run of just that many games, without a series, must
  // report the same figures.
  for (std::size_t row : {1u, 3u}) {
    SimulationOptions shorter = opt;
    shorter.games = static_cast<std::uint64_t>(s.num(row, "games"));
    shorter.series.clear();
    expect_row_is_report(s, row, json_of(shorter, simulate(shorter)));
  }
}

TEST_F(SeriesTest, TheSeriesLeavesTheRunAsItWas) {
  SimulationOptions opt;
  opt.games = 2500;
  opt.seed = 21;
  opt.jobs = 2;
  SimulationResult without = simulate(opt);
  opt.series = (dir / "run.csv").string();
  // every 1 writes a row after each game, the most the series can write, across 2 jobs.
  opt.every = 1;
  SimulationResult with = simulate(opt);
  EXPECT_EQ(with.games, without.games);
  EXPECT_EQ(with.virtual_ms, without.virtual_ms);
  EXPECT_EQ(with.tally.steps_paid(), without.tally.steps_paid());
  EXPECT_EQ(with.tally.wins, without.tally.wins);
  EXPECT_EQ(with.returns.xx, without.returns.xx);
  EXPECT_EQ(with.end.drift, without.end.drift);
}

TEST_F(SeriesTest, AboutAThousandRowsWhenNoneIsAsked) {
  // series_every is the game count divided by 1000, rounded up, and at least 1. For 4321 games
  // every is 5, giving 864 full steps plus the row at 0 plus a final row for the 1 left over: 866
  // rows. For 20000 games it is 20, giving 1001 rows.
  for (std::uint64_t games : {1u, 999u, 4321u, 20000u}) {
    SimulationOptions opt;
    opt.games = games;
    opt.seed = 2;
    opt.strategy = Strategy::none;
    opt.series = (dir / "run.csv").string();
    simulate(opt);
    Series s = read(opt.series);
    std::uint64_t every = series_every(games);
    EXPECT_EQ(every, std::max<std::uint64_t>(1, (games + 999) / 1000));
    std::size_t rows = games / every + 1 + (games % every ? 1 : 0);
    EXPECT_EQ(s.rows.size(), rows) << games;
    EXPECT_LE(s.rows.size(), 1002u);
    for (std::size_t i = 0; i + 1 < s.rows.size(); ++i)
      EXPECT_EQ(s.num(i, "games"), static_cast<double>(i * every));
    EXPECT_EQ(s.num(s.rows.size() - 1, "games"), static_cast<double>(games));
  }
}

TEST_F(SeriesTest, SeveralMachinesWriteAFileEachThatAddUpToTheReport) {
  SimulationOptions opt;
  opt.games = 3001;
  opt.seed = 9;
  opt.jobs = 3;
  opt.series = (dir / "run.csv").string();
  opt.every = 500;
  SimulationResult r = simulate(opt);
  // With 3 jobs the plain name is not written. Each machine writes run-1.csv to run-3.csv, and
  // each comment names its machine.
  EXPECT_FALSE(fs::exists(dir / "run.csv"));
  double games = 0, money_in = 0, money_out = 0, drift = 0;
  for (unsigned j = 0; j < 3; ++j) {
    fs::path file = series_file(opt.series, j, 3);
    EXPECT_EQ(file, dir / ("run-" + std::to_string(j + 1) + ".csv"));
    Series s = read(file);
    EXPECT_TRUE(
        s.comment.starts_with("# plindle simulate strategy=basic seed=9 games=3001 jobs=3 "
                              "machine=" +
                              std::to_string(j + 1) + " "))
        << s.comment;
    std::size_t last = s.rows.size() - 1;
    games += s.num(last, "games");
    money_in += s.num(last, "money_in");
    money_out += s.num(last, "money_out");
    drift += s.num(last, "drift");
  }
  std::string json = json_of(opt, r);
  // The last rows of the three files must add up to the whole run's 3001 games and the report's
  // totals.
  EXPECT_EQ(games, 3001);
  EXPECT_NEAR(money_in, json_number(json, "money_in"), 0.001);
  EXPECT_NEAR(money_out, json_number(json, "money_out"), 0.001);
  EXPECT_NEAR(drift, json_number(json, "drift", "end"), 0.01);
  // A file name without an extension takes the number at its end.
  EXPECT_EQ(series_file("out/run", 1, 2), "out/run-2");
  // With one machine the name is kept unchanged.
  EXPECT_EQ(series_file("run.csv", 0, 1), "run.csv");
}

// plindle-cli with its series options, as a user runs it.
struct Outcome {
  int status;
  std::string out, err;
};
Outcome cli(const fs::path& dir, const std::string& args) {
  // The program's output and error go to files in the test folder through shell redirections, and
  // WEXITSTATUS takes the exit status from std::system's result.
  std::string cmd = std::string(PLINDLE_CLI) + " " + args + " >" + (dir / "out").string() + " 2>" +
                    (dir / "err").string();
  int status = std::system(cmd.c_str());
  auto slurp = [](const fs::path& p) {
    std::ifstream in(p);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  return {WEXITSTATUS(status), slurp(dir / "out"), slurp(dir / "err")};
}

TEST_F(SeriesTest, CommandLine) {
  std::string csv = (dir / "s.csv").string();
  const struct {
    std::string args;
    int status;
    std::string message;  // on standard error
  } cases[] = {
      {"simulate --games 50 --seed 1 --series", 2, "--series needs a file"},
      {"simulate --games 50 --seed 1 --series " + csv + " --every 0", 2,
       "--every needs a number from 1"},
      {"simulate --games 50 --seed 1 --series " + csv + " --every x", 2,
       "--every needs a whole number"},
      {"simulate --games 50 --seed 1 --every 10", 2, "--every goes with --series"},
      {"simulate --games 50 --seed 1 --series /nonexistent/s.csv", 1,
       "cannot write the series '/nonexistent/s.csv': No such file or directory"},
      {"simulate --games 50 --seed 1 --series " + csv + " --every 10", 0, ""},
  };
  for (const auto& c : cases) {
    Outcome o = cli(dir, c.args);
    EXPECT_EQ(o.status, c.status) << c.args << "\n" << o.err;
    if (!c.message.empty()) {
      EXPECT_NE(o.err.find(c.message), std::string::npos) << o.err;
    }
  }
  // The report of the last run is the report without a series.
  Outcome plain = cli(dir, "simulate --games 50 --seed 1 --json");
  Outcome with = cli(dir, "simulate --games 50 --seed 1 --json --series " + csv + " --every 10");
  // Lines with wall-clock timing change from run to run, so they are dropped before the reports
  // are compared.
  auto without_timing = [](const std::string& json) {
    std::string kept;
    std::istringstream in(json);
    for (std::string line; std::getline(in, line);)
      if (line.find("wall_seconds") == std::string::npos &&
          line.find("games_per_second") == std::string::npos)
        kept += line + "\n";
    return kept;
  };
  EXPECT_EQ(without_timing(with.out), without_timing(plain.out));
  // 50 games every 10 give rows at 0, 10, 20, 30, 40 and 50.
  EXPECT_EQ(read(csv).rows.size(), 6u);
  // The help names the options and says what several machines write.
  Outcome help = cli(dir, "simulate --help");
  for (const char* words : {"--series FILE", "--every N", "one file per machine"})
    EXPECT_NE(help.out.find(words), std::string::npos) << words;
}

}  // namespace
}  // namespace plindle::test
