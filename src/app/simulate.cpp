// The simulator: plays the machines of a run and adds up what they counted.
#include "app/simulate.hpp"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>
#include <thread>
#include <vector>

#include "app/ledger.hpp"
#include "app/series.hpp"
#include "ground/shared.hpp"
#include "machine/credits.hpp"
#include "machine/front_end.hpp"
#include "machine/saved_file.hpp"
#include "payouts/statistics.hpp"

namespace plindle {

namespace {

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

std::uint64_t machine_games(std::uint64_t games, unsigned job, unsigned jobs) {
  return games / jobs + (job < games % jobs ? 1 : 0);
}

std::uint64_t SessionTally::unfinished() const {
  std::uint64_t n = 0;
  for (const auto& [length, count] : unfinished_lengths) n += count;
  return n;
}

SessionTally& SessionTally::operator+=(const SessionTally& o) {
  ended += o.ended;
  ever_ahead += o.ever_ahead;
  ended_ahead += o.ended_ahead;
  ahead_by_quarters += o.ahead_by_quarters;
  for (const auto& [k, n] : o.lengths) lengths[k] += n;
  for (const auto& [k, n] : o.seconds) seconds[k] += n;
  for (const auto& [k, n] : o.unfinished_lengths) unfinished_lengths[k] += n;
  return *this;
}

void SimulationResult::add(const SimulationResult& o) {
  games += o.games;
  virtual_ms += o.virtual_ms;
  ticks += o.ticks;
  tally += o.tally;
  new_games += o.new_games;
  add_books(start, o.start);
  add_books(end, o.end);
  books_beyond_pence = books_beyond_pence || o.books_beyond_pence;
  returns += o.returns;
  spread += o.spread;
  machine_returns.insert(machine_returns.end(), o.machine_returns.begin(), o.machine_returns.end());
  sessions += o.sessions;
  interrupted = interrupted || o.interrupted;
  if (stuck.empty()) stuck = o.stuck;
}

namespace {

// The timers whose quiet ticks change what the player reads: our player
// waits for each of them to stop (Player::act does nothing while one runs).
std::uint64_t awaited_timers(const Machine& m) {
  std::uint64_t timers = 0;
  for (std::size_t i = 0; i < kTimerCount; ++i)
    if (m.rules->quiet[i].awaited) timers |= std::uint64_t{1} << i;
  return timers;
}

// Moves the player may make between two ticks: a player that keeps pressing
// what does nothing still lets the machine's time run.
constexpr int kMovesPerTick = 64;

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
  m.file = nullptr;                       // the simulator never writes the player's file
  if (!run.machine_file) reset_books(m);  // a fresh machine starts from a Reset
  if (run.start_drift) m.drift = static_cast<float>(*run.start_drift);
  m.sound = Word::off;
  if (!run.pictures) {
    m.disable(TimerId::butflash);
    m.pictures = false;
  }
  if (run.prepare) run.prepare(m);
  if (!run.pictures) {
    std::uint64_t quiet = run.quiet_timers;
    if (run.sessions) quiet &= ~awaited_timers(m);
    m.pass_quiet_ticks_of(quiet);
  }

  SimulationResult r;
  r.seed = run.seed;
  r.start = books_of(m);
  r.spread.batches.reserve(kBatches);
  Player player(run.strategy);

  // Sessions: each player starts as New starts one (an empty bank), with the
  // budget as credits at 25p each, and leaves when the money is gone.
  struct Session {
    std::uint64_t first_game = 0;
    Millis began = 0;
    bool ahead = false;
  } session;
  const std::int64_t budget_q =
      run.sessions ? static_cast<std::int64_t>(run.sessions->budget_pence) * 4 : 0;
  auto money_q = [&] {
    return std::llround(static_cast<double>(m.credits) * 100) +
           std::llround(static_cast<double>(m.bank) * 400);
  };
  auto begin_session = [&] {
    m.choose(MenuId::newgame);
    m.credits = static_cast<float>(run.sessions->budget_pence / 25);
    show_bank_and_credits(m);
    session = {m.tally.paid_games, m.now(), false};
  };
  auto end_session = [&] {
    SessionTally& st = r.sessions;
    const std::int64_t left = money_q();
    ++st.ended;
    ++st.lengths[m.tally.paid_games - session.first_game];
    ++st.seconds[static_cast<std::uint64_t>((m.now() - session.began) / 1000)];
    if (session.ahead) ++st.ever_ahead;
    if (left > budget_q) {
      ++st.ended_ahead;
      st.ahead_by_quarters += static_cast<std::uint64_t>(left - budget_q);
    }
  };
  if (run.sessions) {
    player.leaves_when_broke = true;
    begin_session();
  }

  // The paid game in hand, counted from its Start to the next.
  GameInHand hand;
  bool in_game = false;
  auto add_game_in_hand = [&](ReturnSums& into) {
    if (in_game) into.add_game(hand.so_far(m.tally));
  };
  // The game in hand's place among the machine's games, and the first game
  // of the next batch: game g is in batch g * kBatches / games.
  std::uint64_t game_number = 0, next_batch = 0;
  // Out of line: twenty times a run.
  auto open_batch = [&]() __attribute__((noinline)) {
    const std::uint64_t b = run.games ? game_number * kBatches / run.games : 0;
    r.spread.batches.resize(b + 1);
    next_batch = run.games ? ((b + 1) * run.games + kBatches - 1) / kBatches : ~std::uint64_t{0};
  };
  auto close_game = [&] {
    if (!in_game) return;
    const GameReturn game = hand.so_far(m.tally);
    r.returns.add_game(game);
    if (game_number == next_batch) open_batch();
    r.spread.add_to_last_batch(game.pence(), game.stake_quarters());
    ++game_number;
  };
  // The series' next row, by paid games: without a series none is ever due.
  std::uint64_t next_row = run.series ? 0 : ~std::uint64_t{0}, last_row = ~std::uint64_t{0};
  auto write_row = [&] {
    ReturnSums now = r.returns;
    add_game_in_hand(now);
    write_series_row(run.series, m.tally, now, m);
    last_row = m.tally.paid_games;
  };
  std::uint64_t games = run.games;
  Millis last_start = m.now();  // the watchdog's reference: the last game begun
  int moves = 0;
  // Looked at once: a test's hook after every tick, mostly none.
  const std::function<void(const Machine&)>* const after_tick =
      run.after_tick ? &run.after_tick : nullptr;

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
      if (run.sessions && m.tally.paid_games > session.first_game) {
        const std::int64_t money = money_q();
        session.ahead = session.ahead || money > budget_q;
        const std::uint64_t played = m.tally.paid_games - session.first_game;
        if ((run.sessions->stop_ahead_pence &&
             money >= budget_q + static_cast<std::int64_t>(*run.sessions->stop_ahead_pence) * 4) ||
            (run.sessions->max_games && played >= *run.sessions->max_games)) {
          close_game();
          in_game = false;
          end_session();
          begin_session();
        }
      }
      if (m.tally.paid_games >= games) break;
    }
    // The player is asked only when it may act: most ticks leave it nothing to do.
    Player::Act act = Player::Act::nothing;
    if (moves < kMovesPerTick && Player::may_act(m)) {
      std::uint64_t begun = m.tally.paid_games + m.tally.spin_ins;
      std::uint64_t paid_before = m.tally.paid_games;
      act = player.act(m);
      if (act == Player::Act::start_game && m.tally.paid_games + m.tally.spin_ins != begun) {
        last_start = m.now();
        if (m.tally.paid_games != paid_before) {
          close_game();
          in_game = true;
          hand.begin(m.tally);
          if (run.done && (m.tally.paid_games & 0xffff) == 0)
            run.done->store(m.tally.paid_games, std::memory_order_relaxed);
        }
      }
    }
    if (act == Player::Act::broke) {
      close_game();
      in_game = false;
      end_session();
      begin_session();
    }
    if (act != Player::Act::nothing) {
      ++moves;
      continue;
    }
    // After many moves in a row the very next tick runs, quiet or not, as it
    // would on a machine that runs every tick.
    const bool next_tick = moves >= kMovesPerTick;
    moves = 0;
    if (next_tick ? m.step_one(last_start + kWatchdogMs) : m.step(last_start + kWatchdogMs)) {
      ++r.ticks;
      if (after_tick) (*after_tick)(m);
    } else {
      // The watchdog's hour is over. Should no timer run at all (the lamps'
      // flashing is left out), time is taken to the watchdog's mark, as the
      // lamps would have taken it.
      if (m.next_due() == Scheduler<kTimerCount>::kNever) m.advance_to(last_start + kWatchdogMs);
      r.stuck = stuck_message(m.tally.paid_games, run.seed, m.now() - last_start);
      if (run.halt) run.halt->store(true, std::memory_order_relaxed);
      break;
    }
  }
  close_game();
  if (run.sessions && m.tally.paid_games > session.first_game)
    ++r.sessions.unfinished_lengths[m.tally.paid_games - session.first_game];

  r.ticks += m.passed_ticks;
  r.games = m.tally.paid_games;
  r.machine_returns = {{r.returns.x, r.returns.s}};
  r.virtual_ms = m.now();
  r.tally = m.tally;
  r.new_games = player.new_games;
  r.end = books_of(m);
  r.books_beyond_pence = beyond_pence(r.start) || beyond_pence(r.end);
  // The last row: the run as it ended (after the game in hand when it was cut short).
  if (run.series && last_row != r.games) write_series_row(run.series, r.tally, r.returns, m);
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
  // One machine of a run of many: numbered as --jobs numbers them.
  const unsigned first = opt.machines ? opt.machine - 1 : 0;
  const unsigned of = opt.machines ? opt.machines : jobs;
  if (opt.machines) jobs = 1;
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
        series_error = "cannot write the series '" + series_file(opt.series, first + j, of) +
                       "': " + std::strerror(errno ? errno : EIO);
    }
    series.clear();
  };
  for (unsigned j = 0; j < jobs && !opt.series.empty(); ++j) {
    std::string path = series_file(opt.series, first + j, of);
    std::FILE* f = std::fopen(path.c_str(), "w");
    if (!f) {
      SimulationResult nothing;
      nothing.seed = seed;
      nothing.series_error = "cannot write the series '" + path + "': " + std::strerror(errno);
      close_series();
      return nothing;
    }
    series.push_back(f);
    write_series_head(
        f, {opt.strategy, seed, opt.games, of, first + j + 1,
            of == 1 ? seed : job_seed(seed, first + j), machine_games(opt.games, first + j, of)});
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
    run.games = machine_games(opt.games, first + j, of);
    run.seed = of == 1 ? seed : job_seed(seed, first + j);
    run.strategy = opt.strategy;
    run.start_drift = opt.start_drift;
    run.sessions = opt.sessions;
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

  for (unsigned j = 0; j < jobs; ++j) results[j].machine = first + j + 1;
  SimulationResult total = results[0];
  for (unsigned j = 1; j < jobs; ++j) total.add(results[j]);
  total.parts = std::move(results);
  total.machine = 0;
  total.seed = seed;
  // Machines halted by another's trouble were not interrupted by the user.
  if (!total.stuck.empty()) total.interrupted = opt.interrupt && opt.interrupt->load();
  total.series_error = series_error;
  total.wall_seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  return total;
}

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
