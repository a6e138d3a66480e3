// The simulator.
#include "app/simulate.hpp"

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ostream>
#include <random>
#include <thread>
#include <vector>

#include "machine/credits.hpp"
#include "machine/machine.hpp"
#include "machine/saved_file.hpp"
#include "payouts/pay_table.hpp"

namespace plindle {

namespace {

constexpr double kStake = 0.25;
constexpr double kRepeatStake = 0.25 * 0.25;  // a quarter credit

Books books_of(const Machine& m) {
  return {m.money_in, m.money_out, m.drift, m.streak_pot, m.hopper, m.cashbox, m.machine_take};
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
  tally.paid_games += o.tally.paid_games;
  tally.spin_ins += o.tally.spin_ins;
  for (std::size_t i = 0; i < 11; ++i) {
    tally.wins[i] += o.tally.wins[i];
    tally.paid[i] += o.tally.paid[i];
  }
  for (std::size_t i = 0; i < 3; ++i) {
    tally.streaks[i] += o.tally.streaks[i];
    tally.nudge_awards[i] += o.tally.nudge_awards[i];
  }
  for (std::size_t i = 0; i < 2; ++i) {
    tally.repeats_offered[i] += o.tally.repeats_offered[i];
    tally.repeats_taken[i] += o.tally.repeats_taken[i];
  }
  tally.line_jackpots += o.tally.line_jackpots;
  tally.hold_offers += o.tally.hold_offers;
  tally.good_holds += o.tally.good_holds;
  tally.bad_holds += o.tally.bad_holds;
  tally.let_em_spin += o.tally.let_em_spin;
  tally.dont_hold_any += o.tally.dont_hold_any;
  tally.nudges_spent += o.tally.nudges_spent;
  new_games += o.new_games;
  add_books(start, o.start);
  add_books(end, o.end);
  sum_x += o.sum_x;
  sum_xx += o.sum_xx;
  sum_s += o.sum_s;
  sum_ss += o.sum_ss;
  sum_xs += o.sum_xs;
}

SimulationResult simulate_one(std::uint64_t games, std::uint64_t seed, bool seeded,
                              Strategy strategy, const std::string& data_dir,
                              void (*progress)(std::uint64_t, void*), void* ctx) {
  Machine m;
  StartOptions start;
  start.seed = seed;
  if (seeded) {
    start.time_of_day = static_cast<double>(seed % 86400000) / 1000.0;
  } else {
    auto since_epoch = std::chrono::system_clock::now().time_since_epoch();
    start.time_of_day = std::fmod(std::chrono::duration<double>(since_epoch).count(), 86400.0);
  }
  std::optional<SavedFile> file;
  if (!data_dir.empty()) start.file = &file.emplace(data_dir);
  start_machine(m, start);
  m.file = nullptr;  // the simulator never writes the player's file
  if (data_dir.empty()) {
    // A fresh machine: the books of a Reset.
    m.money_in = 100;
    m.money_out = 80;
    m.hopper = 125;
  }
  m.sound = Word::off;

  SimulationResult r;
  r.start = books_of(m);
  Player player(strategy);

  // The return of one paid game: what reached the bank from its Start to the next.
  double game_out_start = 0, game_stake = 0;
  bool in_game = false;
  auto close_game = [&] {
    if (!in_game) return;
    double x = m.money_out - game_out_start;
    r.sum_x += x;
    r.sum_xx += x * x;
    r.sum_s += game_stake;
    r.sum_ss += game_stake * game_stake;
    r.sum_xs += x * game_stake;
  };
  std::uint64_t repeats_taken = 0;

  for (;;) {
    if (Player::ready_for_game(m) && m.tally.paid_games >= games && m.nudges == 0 &&
        !m.game_running())
      break;
    std::uint64_t paid_before = m.tally.paid_games;
    Player::Act act = player.act(m);
    if (act == Player::Act::start_game && m.tally.paid_games != paid_before) {
      close_game();
      in_game = true;
      game_out_start = m.money_out;
      game_stake = kStake;
      if (progress && (m.tally.paid_games & 0xffff) == 0) progress(m.tally.paid_games, ctx);
    }
    std::uint64_t taken = m.tally.repeats_taken[0];
    if (taken != repeats_taken) {
      game_stake += kRepeatStake * static_cast<double>(taken - repeats_taken);
      repeats_taken = taken;
    }
    if (act != Player::Act::nothing) continue;
    if (!m.step(INT64_MAX)) break;  // nothing runs: the machine is stuck
  }
  close_game();

  r.games = m.tally.paid_games;
  r.virtual_ms = m.now();
  r.tally = m.tally;
  r.new_games = player.new_games;
  r.end = books_of(m);
  return r;
}

SimulationResult simulate(const SimulationOptions& opt) {
  auto t0 = std::chrono::steady_clock::now();
  std::uint64_t seed =
      opt.seed ? *opt.seed : std::random_device{}() ^ std::uint64_t{std::random_device{}()} << 32;
  unsigned jobs = opt.jobs ? opt.jobs : 1;
  std::vector<SimulationResult> results(jobs);
  std::vector<std::atomic<std::uint64_t>> done(jobs);

  auto report = [](std::uint64_t n, void* ctx) {
    static_cast<std::atomic<std::uint64_t>*>(ctx)->store(n, std::memory_order_relaxed);
  };
  // Machines play on threads of their own; the calling thread draws the
  // progress bar when asked for one.
  std::vector<std::thread> threads;
  for (unsigned j = 0; j < jobs; ++j) {
    std::uint64_t n = opt.games / jobs + (j < opt.games % jobs ? 1 : 0);
    auto work = [&, j, n] {
      results[j] =
          simulate_one(n, jobs == 1 ? seed : job_seed(seed, j), opt.seed.has_value(), opt.strategy,
                       opt.data_dir, opt.progress ? +report : nullptr, &done[j]);
      done[j].store(n, std::memory_order_relaxed);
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
      int filled = static_cast<int>(share * kWidth);
      std::fprintf(stderr, "\r[%-*.*s] %3.0f%%", kWidth, filled,
                   "########################################", share * 100);
      if (total >= opt.games) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    std::fprintf(stderr, "\r%*s\r", kWidth + 8, "");
  }
  for (auto& t : threads) t.join();

  SimulationResult total = results[0];
  for (unsigned j = 1; j < jobs; ++j) total.add(results[j]);
  total.wall_seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  return total;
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

struct Figures {
  double money_in, money_out, payout_percent, player_return, ci_low, ci_high, hit_rate;
  std::uint64_t hits;
};

Figures figures_of(const SimulationResult& r) {
  Figures f{};
  f.money_in = r.end.money_in - r.start.money_in;
  f.money_out = r.end.money_out - r.start.money_out;
  f.payout_percent = f.money_in > 0 ? f.money_out / f.money_in * 100 : 0;
  // The player's return: what reached the bank per pound staked, a ratio of
  // sums over games, with a 95% interval by the delta method.
  double n = static_cast<double>(r.games);
  if (n > 0 && r.sum_s > 0) {
    double ratio = r.sum_x / r.sum_s;
    double mean_s = r.sum_s / n;
    double var = (r.sum_xx - 2 * ratio * r.sum_xs + ratio * ratio * r.sum_ss) / n;
    double se = n > 1 ? std::sqrt(std::max(var, 0.0) / (n - 1)) / mean_s : 0;
    f.player_return = ratio;
    f.ci_low = ratio - 1.96 * se;
    f.ci_high = ratio + 1.96 * se;
  }
  for (auto w : r.tally.wins) f.hits += w;
  f.hit_rate = n > 0 ? static_cast<double>(f.hits) / n : 0;
  return f;
}

std::string fmt(const char* format, double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, format, v);
  return buf;
}

}  // namespace

void print_report(std::ostream& out, const SimulationOptions& opt, const SimulationResult& r) {
  Figures f = figures_of(r);
  const Tally& t = r.tally;
  double hours = static_cast<double>(r.virtual_ms) / 3.6e6;
  out << "Plindle simulation: " << r.games << " paid games, strategy "
      << strategy_name(opt.strategy) << ", "
      << (opt.seed ? "seed " + std::to_string(*opt.seed) : std::string("seeded from the clock"))
      << ", " << (opt.jobs ? opt.jobs : 1) << " machine(s)\n\n";
  out << "Virtual time played     " << fmt("%.1f", hours) << " h\n";
  out << "Money In                " << fmt("£%.2f", f.money_in) << "\n";
  out << "Money Out               " << fmt("£%.2f", f.money_out) << "\n";
  out << "Payout                  " << fmt("%.2f%%", f.payout_percent) << "  (target 80%)\n";
  out << "Player's return         " << fmt("%.4f", f.player_return) << " per £1 staked  (95% CI "
      << fmt("%.4f", f.ci_low) << " to " << fmt("%.4f", f.ci_high) << ")\n";
  out << "Hit rate                " << fmt("%.4f", f.hit_rate) << "  (" << f.hits << " wins)\n\n";
  out << "Wins by prize           count       share of payout\n";
  double paid_total = 0;
  for (double p : t.paid) paid_total += p;
  for (std::size_t i = 0; i < 11; ++i) {
    char line[160];
    std::snprintf(line, sizeof line, "  %-7s %-22s %10llu  %6.2f%%\n", kPrizeNames[i],
                  kPrizeLines[i], static_cast<unsigned long long>(t.wins[i]),
                  paid_total > 0 ? t.paid[i] / paid_total * 100 : 0.0);
    out << line;
  }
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
  out << "Final books             Money In " << fmt("£%.2f", r.end.money_in) << ", Money Out "
      << fmt("£%.2f", r.end.money_out) << ", Drift " << fmt("£%.2f", r.end.drift) << ", Streak Pot "
      << fmt("£%.2f", r.end.streak_pot) << ", Hopper " << fmt("£%.2f", r.end.hopper) << ", CashBox "
      << fmt("£%.2f", r.end.cashbox) << "\n";
  out << "Wall time               " << fmt("%.3f", r.wall_seconds) << " s\n";
  out << "Games per second        "
      << fmt("%.0f", r.wall_seconds > 0 ? static_cast<double>(r.games) / r.wall_seconds : 0)
      << "\n";
}

void print_json(std::ostream& out, const SimulationOptions& opt, const SimulationResult& r) {
  Figures f = figures_of(r);
  const Tally& t = r.tally;
  auto num = [](double v) { return fmt("%.10g", v); };
  out << "{\n";
  out << "  \"games\": " << r.games << ",\n";
  out << "  \"strategy\": \"" << strategy_name(opt.strategy) << "\",\n";
  out << "  \"seed\": " << (opt.seed ? std::to_string(*opt.seed) : std::string("null")) << ",\n";
  out << "  \"jobs\": " << (opt.jobs ? opt.jobs : 1) << ",\n";
  out << "  \"virtual_ms\": " << r.virtual_ms << ",\n";
  out << "  \"money_in\": " << num(f.money_in) << ",\n";
  out << "  \"money_out\": " << num(f.money_out) << ",\n";
  out << "  \"payout_percent\": " << num(f.payout_percent) << ",\n";
  out << "  \"player_return\": {\"mean\": " << num(f.player_return)
      << ", \"ci95_low\": " << num(f.ci_low) << ", \"ci95_high\": " << num(f.ci_high) << "},\n";
  out << "  \"hits\": " << f.hits << ",\n";
  out << "  \"hit_rate\": " << num(f.hit_rate) << ",\n";
  out << "  \"wins\": [\n";
  for (std::size_t i = 0; i < 11; ++i)
    out << "    {\"prize\": " << num(kLadderPrizes[i]) << ", \"count\": " << t.wins[i]
        << ", \"paid\": " << num(t.paid[i]) << "}" << (i < 10 ? ",\n" : "\n");
  out << "  ],\n";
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
  out << "  \"final_books\": {\"money_in\": " << num(r.end.money_in)
      << ", \"money_out\": " << num(r.end.money_out) << ", \"drift\": " << num(r.end.drift)
      << ", \"streak_pot\": " << num(r.end.streak_pot) << ", \"hopper\": " << num(r.end.hopper)
      << ", \"cashbox\": " << num(r.end.cashbox)
      << ", \"machine_take\": " << num(r.end.machine_take) << "},\n";
  out << "  \"wall_seconds\": " << num(r.wall_seconds) << ",\n";
  out << "  \"games_per_second\": "
      << num(r.wall_seconds > 0 ? static_cast<double>(r.games) / r.wall_seconds : 0) << "\n";
  out << "}\n";
}

}  // namespace plindle
