// The simulator.
#include "app/simulate.hpp"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <random>
#include <thread>
#include <vector>

#include "ground/machine.hpp"
#include "machine/credits.hpp"
#include "machine/saved_file.hpp"
#include "payouts/pay_table.hpp"

namespace plindle {

namespace {

// The ledger's units: a paid game stakes 25p, of which 16p go to the Drift,
// 4p to the Streak Pot and 5p to the machine's take; a payment moves 20p a
// step; a taken jackpot repeat charges a quarter credit (6.25p, 25 quarter pence).
constexpr std::int64_t kStakePence = 25, kDriftPence = 16, kStreakPotPence = 4, kTakePence = 5,
                       kStepPence = 20;
constexpr std::uint64_t kStakeQuarters = 100, kRepeatQuarters = 25;

// Single precision keeps every penny below 2^17 pounds; beyond, its steps
// are wider than a penny.
constexpr double kWholePenceLimit = 131072;

Books books_of(const Machine& m) {
  return {m.money_in, m.money_out, m.drift, m.streak_pot, m.hopper, m.cashbox, m.machine_take};
}

bool beyond_pence(const Books& b) {
  for (double v :
       {b.money_in, b.money_out, b.drift, b.streak_pot, b.hopper, b.cashbox, b.machine_take})
    if (!(std::fabs(v) < kWholePenceLimit)) return true;
  return false;
}

void add_books(Books& a, const Books& b) {
  a.money_in += b.money_in;
  a.money_out += b.money_out;
  a.drift += b.drift;
  a.streak_pot += b.streak_pot;
  a.hopper += b.hopper;
  a.cashbox += b.cashbox;
  a.machine_take += b.machine_take;
}

// Seeds of the machines of a run, derived from the run's seed.
std::uint64_t job_seed(std::uint64_t seed, unsigned job) {
  std::uint64_t x = seed + 0x9e3779b97f4a7c15ULL * (job + 1);
  x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ULL;
  x = (x ^ (x >> 27)) * 0x94d049bb133111ebULL;
  return x ^ (x >> 31);
}

}  // namespace

void SimulationResult::add(const SimulationResult& o) {
  games += o.games;
  virtual_ms += o.virtual_ms;
  tally += o.tally;
  new_games += o.new_games;
  add_books(start, o.start);
  add_books(end, o.end);
  books_beyond_pence = books_beyond_pence || o.books_beyond_pence;
  sum_x += o.sum_x;
  sum_s += o.sum_s;
  sum_xx += o.sum_xx;
  sum_ss += o.sum_ss;
  sum_xs += o.sum_xs;
  interrupted = interrupted || o.interrupted;
  if (stuck.empty()) stuck = o.stuck;
}

namespace {

// Moves the player may make between two ticks: a player that keeps pressing
// what does nothing still lets the machine's time run.
constexpr int kMovesPerTick = 64;

// Writes a row of the series: the ledger of `r` beside the machine's own books.
void write_series_row(std::FILE* out, const SimulationResult& r, const Machine& m);

std::string stuck_message(std::uint64_t game, std::uint64_t seed, Millis since) {
  char when[32];
  std::snprintf(when, sizeof when, "%.1f", static_cast<double>(since) / 60000.0);
  return "game " + std::to_string(game) + " of the machine with seed " + std::to_string(seed) +
         " has not come back to Start " + when +
         " virtual minutes after it began; plindle-cli simulate --jobs 1 --seed " +
         std::to_string(seed) + " --games " + std::to_string(game) + " plays up to it";
}

}  // namespace

SimulationResult simulate_one(const MachineRun& run) {
  Machine m;
  StartOptions start;
  start.seed = run.seed;
  start.time_of_day = static_cast<double>(run.seed % 86400000) / 1000.0;
  // The player's file is only read, from the bytes read once for the run.
  struct Bytes : MachineFile {
    const std::string* data = nullptr;
    bool read(Machine& into) override { return read_saved_values(*data, into); }
    bool write(const Machine&, std::string&) override { return false; }
  } file;
  file.data = run.machine_file;
  if (run.machine_file) start.file = &file;
  start_machine(m, start);
  m.file = nullptr;  // the simulator never writes the player's file
  if (!run.machine_file) {
    // A fresh machine: the books of a Reset.
    m.money_in = 100;
    m.money_out = 80;
    m.hopper = 125;
  }
  m.sound = Word::off;
  if (run.prepare) run.prepare(m);

  SimulationResult r;
  r.seed = run.seed;
  r.start = books_of(m);
  Player player(run.strategy);

  // The return of one paid game: the 20p steps paid from its Start to the
  // next, against its stake and the repeats it took.
  std::uint64_t game_steps_start = 0, game_stake = 0;
  bool in_game = false;
  auto add_game_in_hand = [&](SimulationResult& into) {
    if (!in_game) return;
    std::uint64_t x = (m.tally.steps_paid() - game_steps_start) * kStepPence;
    auto lx = static_cast<long double>(x), ls = static_cast<long double>(game_stake);
    into.sum_x += x;
    into.sum_s += game_stake;
    into.sum_xx += lx * lx;
    into.sum_ss += ls * ls;
    into.sum_xs += lx * ls;
  };
  auto close_game = [&] { add_game_in_hand(r); };
  // The series' next row, by paid games: without a series none is ever due.
  std::uint64_t next_row = run.series ? 0 : ~std::uint64_t{0}, last_row = ~std::uint64_t{0};
  auto write_row = [&] {
    SimulationResult now = r;
    add_game_in_hand(now);
    now.games = m.tally.paid_games;
    now.tally = m.tally;
    write_series_row(run.series, now, m);
    last_row = now.games;
  };
  std::uint64_t repeats_taken = 0;
  std::uint64_t games = run.games;
  Millis last_start = m.now();  // the watchdog's reference: the last game begun
  int moves = 0;

  for (;;) {
    if (Player::ready_for_game(m) && m.nudges == 0 && !m.game_running()) {
      // Between games: an interrupt, or another machine's trouble, ends the run here.
      if (games > m.tally.paid_games &&
          ((run.interrupt && run.interrupt->load(std::memory_order_relaxed)) ||
           (run.halt && run.halt->load(std::memory_order_relaxed)))) {
        games = m.tally.paid_games;
        r.interrupted = true;
      }
      // A row of the series here is what a run of this many games reports.
      if (m.tally.paid_games == next_row) {
        write_row();
        next_row += run.every;
      }
      if (m.tally.paid_games >= games) break;
    }
    std::uint64_t begun = m.tally.paid_games + m.tally.spin_ins;
    std::uint64_t paid_before = m.tally.paid_games;
    Player::Act act = moves < kMovesPerTick ? player.act(m) : Player::Act::nothing;
    if (act == Player::Act::start_game && m.tally.paid_games + m.tally.spin_ins != begun) {
      last_start = m.now();
      if (m.tally.paid_games != paid_before) {
        close_game();
        in_game = true;
        game_steps_start = m.tally.steps_paid();
        game_stake = kStakeQuarters;
        if (run.done && (m.tally.paid_games & 0xffff) == 0)
          run.done->store(m.tally.paid_games, std::memory_order_relaxed);
      }
    }
    std::uint64_t taken = m.tally.repeats_taken[0];
    if (taken != repeats_taken) {
      game_stake += kRepeatQuarters * (taken - repeats_taken);
      repeats_taken = taken;
    }
    if (act != Player::Act::nothing) {
      ++moves;
      continue;
    }
    moves = 0;
    if (!m.step(last_start + kWatchdogMs)) {
      r.stuck = stuck_message(m.tally.paid_games, run.seed, m.now() - last_start);
      if (run.halt) run.halt->store(true, std::memory_order_relaxed);
      break;
    }
  }
  close_game();

  r.games = m.tally.paid_games;
  r.virtual_ms = m.now();
  r.tally = m.tally;
  r.new_games = player.new_games;
  r.end = books_of(m);
  r.books_beyond_pence = beyond_pence(r.start) || beyond_pence(r.end);
  // The last row: the run as it ended (after the game in hand when it was cut short).
  if (run.series && last_row != r.games) write_series_row(run.series, r, m);
  return r;
}

StartingBooks read_data_dir(const std::string& data_dir) {
  StartingBooks books;
  if (data_dir.empty()) return books;
  std::error_code ec;
  auto status = std::filesystem::status(data_dir, ec);
  if (!std::filesystem::exists(status)) {
    books.problem = "the data folder " + data_dir +
                    " cannot be used: " + (ec ? ec.message() : std::strerror(ENOENT));
    return books;
  }
  if (!std::filesystem::is_directory(status)) {
    books.problem = "the data folder " + data_dir + " cannot be used: " + std::strerror(ENOTDIR);
    return books;
  }
  const std::filesystem::path path = SavedFile(data_dir).path();
  FileBytes b = read_machine_file(path);
  switch (b.found) {
    case FileBytes::Found::missing: return books;
    case FileBytes::Found::not_a_file:
    case FileBytes::Found::unreadable:
      books.problem = "cannot read " + path.string() + ": " + b.error;
      return books;
    case FileBytes::Found::file: break;
  }
  Machine scratch;
  if (!read_saved_values(b.data, scratch)) {
    books.problem = path.string() +
                    " is not a machine file: a value is missing or not of its kind, so the "
                    "machine would start from part of it";
    return books;
  }
  books.file = std::move(b.data);
  return books;
}

SimulationResult simulate(const SimulationOptions& opt) {
  auto t0 = std::chrono::steady_clock::now();
  // A chosen seed stays below 2^53, so that any reader of the JSON keeps it whole.
  std::random_device entropy;
  std::uint64_t seed =
      opt.seed ? *opt.seed : ((std::uint64_t{entropy()} << 32) ^ entropy()) & ((1ULL << 53) - 1);
  unsigned jobs = opt.jobs ? opt.jobs : 1;
  // game.dat is read once, whole, before anything else: every machine starts
  // from the same books even while another program saves into the folder.
  StartingBooks books = read_data_dir(opt.data_dir);
  if (!books.problem.empty()) {
    SimulationResult nothing;
    nothing.seed = seed;
    nothing.data_error = books.problem;
    return nothing;
  }
  // The series: a file for each machine, all made before any game is played.
  std::vector<std::FILE*> series;
  std::string series_error;
  auto close_series = [&] {
    for (unsigned j = 0; j < series.size(); ++j) {
      bool failed = std::ferror(series[j]) != 0;
      failed = std::fclose(series[j]) != 0 || failed;
      if (failed && series_error.empty())
        series_error = "cannot write the series '" + series_file(opt.series, j, jobs) +
                       "': " + std::strerror(errno ? errno : EIO);
    }
    series.clear();
  };
  for (unsigned j = 0; j < jobs && !opt.series.empty(); ++j) {
    std::string path = series_file(opt.series, j, jobs);
    std::FILE* f = std::fopen(path.c_str(), "w");
    if (!f) {
      SimulationResult nothing;
      nothing.seed = seed;
      nothing.series_error = "cannot write the series '" + path + "': " + std::strerror(errno);
      close_series();
      return nothing;
    }
    series.push_back(f);
    std::fprintf(f, "# plindle simulate strategy=%s seed=%llu games=%llu jobs=%u",
                 std::string(strategy_name(opt.strategy)).c_str(),
                 static_cast<unsigned long long>(seed), static_cast<unsigned long long>(opt.games),
                 jobs);
    if (jobs > 1)
      std::fprintf(f, " machine=%u machine_seed=%llu machine_games=%llu", j + 1,
                   static_cast<unsigned long long>(job_seed(seed, j)),
                   static_cast<unsigned long long>(opt.games / jobs + (j < opt.games % jobs)));
    std::fprintf(f, "\n%s\n", kSeriesColumns);
  }

  std::vector<SimulationResult> results(jobs);
  std::vector<std::atomic<std::uint64_t>> done(jobs);
  std::atomic<unsigned> finished{0};
  std::atomic<bool> halt{false};

  // Machines play on threads of their own; the calling thread draws the
  // progress bar when asked for one.
  std::vector<std::thread> threads;
  for (unsigned j = 0; j < jobs; ++j) {
    MachineRun run;
    run.games = opt.games / jobs + (j < opt.games % jobs ? 1 : 0);
    run.seed = jobs == 1 ? seed : job_seed(seed, j);
    run.strategy = opt.strategy;
    run.machine_file = books.file ? &*books.file : nullptr;
    run.interrupt = opt.interrupt;
    run.halt = &halt;
    run.done = &done[j];
    if (!series.empty()) {
      run.series = series[j];
      run.every = opt.every ? opt.every : series_every(run.games);
    }
    auto work = [&, j, run] {
      results[j] = simulate_one(run);
      done[j].store(results[j].games, std::memory_order_relaxed);
      finished.fetch_add(1, std::memory_order_release);
    };
    if (jobs == 1 && !opt.progress)
      work();
    else
      threads.emplace_back(work);
  }
  if (opt.progress) {
    constexpr int kWidth = 40;
    for (;;) {
      std::uint64_t total = 0;
      for (auto& d : done) total += d.load(std::memory_order_relaxed);
      double share = opt.games ? static_cast<double>(total) / static_cast<double>(opt.games) : 1;
      int filled = static_cast<int>(std::min(share, 1.0) * kWidth);
      std::fprintf(stderr, "\r[%-*.*s] %3.0f%%", kWidth, filled,
                   "########################################", share * 100);
      if (finished.load(std::memory_order_acquire) == jobs) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    std::fprintf(stderr, "\r%*s\r", kWidth + 8, "");
  }
  for (auto& t : threads) t.join();
  close_series();

  SimulationResult total = results[0];
  for (unsigned j = 1; j < jobs; ++j) total.add(results[j]);
  total.seed = seed;
  // Machines halted by another's trouble were not interrupted by the user.
  if (!total.stuck.empty()) total.interrupted = opt.interrupt && opt.interrupt->load();
  total.series_error = series_error;
  total.wall_seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  return total;
}

const char* const kSeriesColumns =
    "games,money_in,money_out,payout_percent,player_return,return_ci_low,return_ci_high,"
    "drift,streak_pot,hopper,cashbox,actual_percent,hit_rate,jackpots,streaks,repeats_taken";

std::uint64_t series_every(std::uint64_t games) {
  return std::max<std::uint64_t>(1, games / 1000 + (games % 1000 != 0));
}

std::string series_file(const std::string& series, unsigned job, unsigned jobs) {
  if (jobs <= 1) return series;
  std::filesystem::path p(series);
  std::string name = p.stem().string() + "-" + std::to_string(job + 1) + p.extension().string();
  return (p.parent_path() / name).string();
}

}  // namespace plindle

namespace plindle {

namespace {

constexpr const char* kPrizeNames[11] = {"£1.00", "£1.60", "£2.00",  "£2.40",  "£3.00", "£4.00",
                                         "£5.00", "£7.00", "£10.00", "£15.00", "£25.00"};
constexpr const char* kPrizeLines[11] = {
    "three pounds",      "mixed sevens",     "three cherries",       "any bars",
    "three melons",      "three green bars", "three yellow bars",    "three red bars",
    "three blue sevens", "three red sevens", "three bells (jackpot)"};

// The digits after the pence of an amount in quarter pence: £4.9375.
constexpr const char* kQuarterPenceDigits[4] = {"", "25", "5", "75"};

// The run's own figures, exact: every amount in whole pence.
struct Ledger {
  std::int64_t money_in = 0, money_out = 0, take = 0;
  std::int64_t drift_in = 0, drift_out = 0, streak_pot_in = 0, streak_pot_out = 0;
  std::uint64_t repeat_charges_quarters = 0;  // in quarter pence
  std::array<std::int64_t, 12> paid{};        // by prize; 11: no ladder prize
  std::uint64_t hits = 0;
  // Figures that need games (or money) to mean anything.
  std::optional<double> payout_percent, player_return, ci_low, ci_high, hit_rate;
};

Ledger ledger_of(const SimulationResult& r) {
  const Tally& t = r.tally;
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
  // The player's return: what reached the bank per pound staked, a ratio of
  // sums over games, with a 95% interval by the delta method. Stakes are
  // summed in quarter pence.
  auto n = static_cast<long double>(r.games);
  if (r.games > 0 && r.sum_s > 0) {
    long double x = r.sum_x, s = static_cast<long double>(r.sum_s) / 4;
    long double ss = r.sum_ss / 16, xs = r.sum_xs / 4;
    long double ratio = x / s;
    l.player_return = static_cast<double>(ratio);
    if (r.games > 1) {
      long double var = (r.sum_xx - 2 * ratio * xs + ratio * ratio * ss) / n;
      long double se = std::sqrt(std::max(var, 0.0L) / (n - 1)) / (s / n);
      l.ci_low = static_cast<double>(ratio - 1.96L * se);
      l.ci_high = static_cast<double>(ratio + 1.96L * se);
    }
  }
  if (r.games > 0) l.hit_rate = static_cast<double>(l.hits) / static_cast<double>(r.games);
  return l;
}

std::string fmt(const char* format, double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, format, v);
  return buf;
}

std::string with_commas(std::uint64_t n) {
  std::string digits = std::to_string(n), out;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return out;
}

// -£14,233.45: the minus before the pound sign, commas between thousands.
std::string pounds(std::int64_t pence) {
  std::uint64_t a = pence < 0 ? 0 - static_cast<std::uint64_t>(pence) : pence;
  char tail[8];
  std::snprintf(tail, sizeof tail, ".%02u", static_cast<unsigned>(a % 100));
  return (pence < 0 ? "-£" : "£") + with_commas(a / 100) + tail;
}

// A book of the machine: to the penny while that fits, else its leading digits.
std::string pounds(double v) {
  if (std::fabs(v) < 9e15) return pounds(static_cast<std::int64_t>(std::llround(v * 100)));
  if (std::isnan(v)) return "£NaN";
  return (v < 0 ? "-£" : "£") + fmt("%.7g", std::fabs(v));
}

// Money in JSON: a number rounded to the penny (null when not a number).
std::string json_pence(std::int64_t pence) {
  std::uint64_t a = pence < 0 ? 0 - static_cast<std::uint64_t>(pence) : pence;
  char buf[40];
  std::snprintf(buf, sizeof buf, "%s%llu.%02u", pence < 0 ? "-" : "",
                static_cast<unsigned long long>(a / 100), static_cast<unsigned>(a % 100));
  return buf;
}
std::string json_money(double v) {
  if (std::fabs(v) < 9e15) return json_pence(static_cast<std::int64_t>(std::llround(v * 100)));
  if (!std::isfinite(v)) return "null";
  return fmt("%.9g", v);
}

// A figure of a row of the series: empty when it needs games.
struct Cell {
  char text[32] = "";
  Cell(const std::optional<double>& v, const char* format) {
    if (v) std::snprintf(text, sizeof text, format, *v);
  }
};

void write_series_row(std::FILE* out, const SimulationResult& r, const Machine& m) {
  Ledger l = ledger_of(r);
  const Tally& t = r.tally;
  // The machine's books as it holds them: nine digits keep every float whole.
  std::fprintf(out, "%llu,%s,%s,%s,%s,%s,%s,%.9g,%.9g,%.9g,%.9g,%.9g,%s,%llu,%llu,%llu\n",
               static_cast<unsigned long long>(r.games), json_pence(l.money_in).c_str(),
               json_pence(l.money_out).c_str(), Cell(l.payout_percent, "%.4f").text,
               Cell(l.player_return, "%.6f").text, Cell(l.ci_low, "%.6f").text,
               Cell(l.ci_high, "%.6f").text, static_cast<double>(m.drift),
               static_cast<double>(m.streak_pot), static_cast<double>(m.hopper),
               static_cast<double>(m.cashbox), static_cast<double>(m.actual_percent),
               Cell(l.hit_rate, "%.6f").text, static_cast<unsigned long long>(t.wins[10]),
               static_cast<unsigned long long>(t.streaks[0] + t.streaks[1] + t.streaks[2]),
               static_cast<unsigned long long>(t.repeats_taken[0] + t.repeats_taken[1]));
}

std::string text_or_na(const std::optional<double>& v, const char* format) {
  return v ? fmt(format, *v) : "n/a";
}
std::string json_number(double v) {
  return std::isfinite(v) ? fmt("%.10g", v) : "null";
}
std::string json_number(const std::optional<double>& v) {
  return v ? json_number(*v) : "null";
}

std::optional<double> books_payout(const SimulationResult& r) {
  double in = r.end.money_in - r.start.money_in, out = r.end.money_out - r.start.money_out;
  if (!(in > 0)) return std::nullopt;
  return out / in * 100;
}

std::optional<double> games_per_second(const SimulationResult& r) {
  if (r.games == 0 || !(r.wall_seconds > 0)) return std::nullopt;
  return static_cast<double>(r.games) / r.wall_seconds;
}

// Columns of a terminal: the pound sign is two bytes and one column.
std::size_t columns(std::string_view s) {
  std::size_t n = 0;
  for (char c : s) n += (static_cast<unsigned char>(c) & 0xc0) != 0x80;
  return n;
}

std::string pad_left(const std::string& s, std::size_t width) {
  std::size_t w = columns(s);
  return std::string(w < width ? width - w : 0, ' ') + s;
}

std::string pad_right(const std::string& s, std::size_t width) {
  std::size_t w = columns(s);
  return s + std::string(w < width ? width - w : 0, ' ');
}

// A row of a table: a label, then values right-aligned 15 columns wide.
std::string row(std::string_view label, std::initializer_list<std::string> values) {
  std::string line(label);
  if (line.size() < 20) line.resize(20, ' ');
  for (const std::string& v : values) {
    line += ' ';
    line += pad_left(v, 15);
  }
  line += '\n';
  return line;
}

}  // namespace

void print_report(std::ostream& out, const SimulationOptions& opt, const SimulationResult& r) {
  Ledger l = ledger_of(r);
  const Tally& t = r.tally;
  unsigned jobs = opt.jobs ? opt.jobs : 1;
  double hours = static_cast<double>(r.virtual_ms) / 3.6e6;
  out << "Plindle simulation: " << r.games << (r.games == 1 ? " paid game" : " paid games")
      << (r.games != opt.games ? " of " + std::to_string(opt.games) + " asked" : "")
      << (r.interrupted && r.stuck.empty() ? " (interrupted)" : "")
      << (r.stuck.empty() ? "" : " (a game did not come back)") << ", strategy "
      << strategy_name(opt.strategy) << ", seed " << r.seed
      << (opt.seed ? "" : " (chosen at random: --seed " + std::to_string(r.seed) + " repeats it)")
      << ", " << jobs << (jobs == 1 ? " machine" : " machines") << "\n\n";
  out << "Virtual time played     " << fmt("%.1f", hours) << " h\n\n";

  out << "The run's ledger, exact to the penny\n";
  out << "Money In                " << pounds(l.money_in) << "  (25p a paid game)\n";
  out << "Money Out               " << pounds(l.money_out) << "  (20p a step of the payments)\n";
  out << "Take                    " << pounds(l.take) << "  (5p a paid game)\n";
  out << "Payout                  " << text_or_na(l.payout_percent, "%.2f%%")
      << "  (Money Out / Money In; target 80%)\n";
  out << "Player's return         " << text_or_na(l.player_return, "%.4f")
      << " per £1 staked  (95% CI "
      << (l.ci_low ? fmt("%.4f", *l.ci_low) + " to " + fmt("%.4f", *l.ci_high) : "n/a") << ")\n";
  out << "Hit rate                " << text_or_na(l.hit_rate, "%.4f") << "  (" << l.hits
      << (l.hits == 1 ? " win)\n" : " wins)\n");
  out << "Jackpot repeat charges  " << t.repeats_taken[0]
      << " taken at 6.25p: " << pounds(static_cast<std::int64_t>(l.repeat_charges_quarters / 4))
      << kQuarterPenceDigits[l.repeat_charges_quarters % 4] << "\n";
  out << "\n" << row("Pots", {"paid in", "paid out", "net"});
  out << row("  Drift",
             {pounds(l.drift_in), pounds(l.drift_out), pounds(l.drift_in - l.drift_out)});
  out << row("  Streak Pot", {pounds(l.streak_pot_in), pounds(l.streak_pot_out),
                              pounds(l.streak_pot_in - l.streak_pot_out)});

  out << "\nWins by prize                       count            paid  share of payout\n";
  for (std::size_t i = 0; i < 11; ++i) {
    char head[80];
    std::snprintf(head, sizeof head, " %-22s %10llu", kPrizeLines[i],
                  static_cast<unsigned long long>(t.wins[i]));
    std::string share = l.money_out > 0 ? fmt("%6.2f%%", static_cast<double>(l.paid[i]) /
                                                             static_cast<double>(l.money_out) * 100)
                                        : "    n/a";
    out << "  " << pad_right(kPrizeNames[i], 7) << head << pad_left(pounds(l.paid[i]), 16) << "  "
        << share << "\n";
  }
  if (l.paid[11] > 0) out << "  paid on no ladder prize        " << pounds(l.paid[11]) << "\n";
  out << "\nStreaks                 red " << t.streaks[0] << ", blue " << t.streaks[1] << ", mixed "
      << t.streaks[2] << "\n";
  out << "Jackpots on the line    " << t.line_jackpots << "\n";
  out << "Repeats offered/taken   jackpot " << t.repeats_offered[0] << "/" << t.repeats_taken[0]
      << ", streak " << t.repeats_offered[1] << "/" << t.repeats_taken[1] << "\n";
  out << "Hold offers             " << t.hold_offers << "\n";
  out << "Good holds              " << t.good_holds << "\n";
  out << "Bad holds               " << t.bad_holds << "\n";
  out << "LET 'EM SPIN            " << t.let_em_spin << "\n";
  out << "I LIKE IT spin-ins      " << t.spin_ins << "\n";
  out << "DON'T HOLD ANY          " << t.dont_hold_any << "\n";
  out << "Nudge awards            at once " << t.nudge_awards[0] << ", random " << t.nudge_awards[1]
      << ", skill " << t.nudge_awards[2] << "\n";
  out << "Nudges spent            " << t.nudges_spent << "\n";
  out << "New pressed             " << r.new_games << "\n\n";

  out << "The machine's own books, in single precision"
      << (jobs == 1 ? "\n" : ", summed over the machines\n");
  out << row("", {"at the start", "at the end", "change"});
  auto book = [&](const char* name, double Books::*field) {
    out << row(std::string("  ") + name, {pounds(r.start.*field), pounds(r.end.*field),
                                          pounds(r.end.*field - r.start.*field)});
  };
  book("Money In", &Books::money_in);
  book("Money Out", &Books::money_out);
  book("Drift", &Books::drift);
  book("Streak Pot", &Books::streak_pot);
  book("Hopper", &Books::hopper);
  book("CashBox", &Books::cashbox);
  book("Machine take", &Books::machine_take);
  out << "  Payout by these books " << text_or_na(books_payout(r), "%.2f%%") << "\n";
  if (r.books_beyond_pence)
    out << "  These books passed £131,072, where single precision no longer holds every\n"
           "  penny: each step is rounded, so they stray from the ledger above.\n";
  out << "\nWall time               " << fmt("%.3f", r.wall_seconds) << " s\n";
  out << "Games per second        " << text_or_na(games_per_second(r), "%.0f") << "\n";
}

void print_json(std::ostream& out, const SimulationOptions& opt, const SimulationResult& r) {
  Ledger l = ledger_of(r);
  const Tally& t = r.tally;
  out << "{\n";
  out << "  \"games\": " << r.games << ",\n";
  out << "  \"games_asked\": " << opt.games << ",\n";
  out << "  \"interrupted\": " << (r.interrupted && r.stuck.empty() ? "true" : "false") << ",\n";
  out << "  \"stuck\": " << (r.stuck.empty() ? "null" : "\"" + r.stuck + "\"") << ",\n";
  out << "  \"strategy\": \"" << strategy_name(opt.strategy) << "\",\n";
  out << "  \"seed\": " << r.seed << ",\n";
  out << "  \"seed_chosen\": " << (opt.seed ? "false" : "true") << ",\n";
  out << "  \"jobs\": " << (opt.jobs ? opt.jobs : 1) << ",\n";
  out << "  \"virtual_ms\": " << r.virtual_ms << ",\n";
  out << "  \"money_in\": " << json_pence(l.money_in) << ",\n";
  out << "  \"money_out\": " << json_pence(l.money_out) << ",\n";
  out << "  \"take\": " << json_pence(l.take) << ",\n";
  out << "  \"payout_percent\": " << json_number(l.payout_percent) << ",\n";
  out << "  \"player_return\": {\"mean\": " << json_number(l.player_return)
      << ", \"ci95_low\": " << json_number(l.ci_low)
      << ", \"ci95_high\": " << json_number(l.ci_high) << "},\n";
  out << "  \"hits\": " << l.hits << ",\n";
  out << "  \"hit_rate\": " << json_number(l.hit_rate) << ",\n";
  out << "  \"jackpot_repeat_charges\": "
      << json_pence(static_cast<std::int64_t>((l.repeat_charges_quarters + 2) / 4)) << ",\n";
  out << "  \"pots\": {\"drift\": {\"in\": " << json_pence(l.drift_in)
      << ", \"out\": " << json_pence(l.drift_out)
      << "}, \"streak_pot\": {\"in\": " << json_pence(l.streak_pot_in)
      << ", \"out\": " << json_pence(l.streak_pot_out) << "}},\n";
  out << "  \"wins\": [\n";
  for (std::size_t i = 0; i < 11; ++i)
    out << "    {\"prize\": " << json_money(kLadderPrizes[i]) << ", \"count\": " << t.wins[i]
        << ", \"paid\": " << json_pence(l.paid[i]) << "}" << (i < 10 ? ",\n" : "\n");
  out << "  ],\n";
  out << "  \"paid_on_no_prize\": " << json_pence(l.paid[11]) << ",\n";
  out << "  \"streaks\": {\"red\": " << t.streaks[0] << ", \"blue\": " << t.streaks[1]
      << ", \"mixed\": " << t.streaks[2] << "},\n";
  out << "  \"line_jackpots\": " << t.line_jackpots << ",\n";
  out << "  \"repeats\": {\"jackpot_offered\": " << t.repeats_offered[0]
      << ", \"jackpot_taken\": " << t.repeats_taken[0]
      << ", \"streak_offered\": " << t.repeats_offered[1]
      << ", \"streak_taken\": " << t.repeats_taken[1] << "},\n";
  out << "  \"hold_offers\": " << t.hold_offers << ",\n";
  out << "  \"good_holds\": " << t.good_holds << ",\n";
  out << "  \"bad_holds\": " << t.bad_holds << ",\n";
  out << "  \"let_em_spin\": " << t.let_em_spin << ",\n";
  out << "  \"spin_ins\": " << t.spin_ins << ",\n";
  out << "  \"dont_hold_any\": " << t.dont_hold_any << ",\n";
  out << "  \"nudge_awards\": {\"at_once\": " << t.nudge_awards[0]
      << ", \"random\": " << t.nudge_awards[1] << ", \"skill\": " << t.nudge_awards[2] << "},\n";
  out << "  \"nudges_spent\": " << t.nudges_spent << ",\n";
  out << "  \"new_games\": " << r.new_games << ",\n";
  auto books = [&](const Books& b) {
    return "{\"money_in\": " + json_money(b.money_in) +
           ", \"money_out\": " + json_money(b.money_out) + ", \"drift\": " + json_money(b.drift) +
           ", \"streak_pot\": " + json_money(b.streak_pot) +
           ", \"hopper\": " + json_money(b.hopper) + ", \"cashbox\": " + json_money(b.cashbox) +
           ", \"machine_take\": " + json_money(b.machine_take) + "}";
  };
  out << "  \"machine_books\": {\"start\": " << books(r.start) << ", \"end\": " << books(r.end)
      << ", \"payout_percent\": " << json_number(books_payout(r))
      << ", \"beyond_whole_pence\": " << (r.books_beyond_pence ? "true" : "false") << "},\n";
  out << "  \"wall_seconds\": " << json_number(r.wall_seconds) << ",\n";
  out << "  \"games_per_second\": " << json_number(games_per_second(r)) << "\n";
  out << "}\n";
}

}  // namespace plindle
