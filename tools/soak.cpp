// plindle-soak: the long soak of the engine. Seeds in turn, each on one of the
// kinds of books a machine file can bring, until the events, the seeds or the
// time run out; prints the rate and every finding with its reproduction.
#include "soak.hpp"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <string_view>

using namespace plindle;

namespace {

// Settings from the command line. A zero in events, seeds or seconds turns that bound off, and
// main falls back to ten minutes when all three are zero. per_seed is the event budget handed to
// each seed's run. liveness_every is the average number of presses between liveness checks.
struct Options {
  std::uint64_t events = 0;  // in all; 0: no limit
  std::uint64_t seeds = 0;   // 0: no limit
  double seconds = 0;        // 0: no limit
  std::uint64_t first_seed = 1;
  std::uint64_t per_seed = 200000;
  std::uint64_t liveness_every = 100;
  std::string out = "soak-findings";
};

void usage(std::ostream& os) {
  os << "usage: plindle-soak [--events N] [--seeds K] [--minutes M | --seconds S]\n"
        "                    [--first-seed S] [--per-seed N] [--liveness-every N] [--out DIR]\n"
        "  Runs seeds S, S+1, ... (each N events, on books chosen by the seed) until the\n"
        "  events, the seeds or the time run out; with none of the three, ten minutes.\n"
        "  With --events and --seeds the events are shared out among the seeds.\n"
        "  Each finding is written to DIR as a console script and its game.dat.\n";
}

// Parses a whole decimal number. An empty string or any character left after the digits throws
// invalid_argument, which main reports as a bad argument with the offending text.
std::uint64_t number(const char* s) {
  char* end = nullptr;
  unsigned long long v = std::strtoull(s, &end, 10);
  if (!s[0] || *end) throw std::invalid_argument(s);
  return v;
}

}  // namespace

// Parses the options, then runs one SeedSoak per seed and adds each run's counts into running
// totals. Each finding is written to disk with a command that reproduces it. At the end it prints
// a summary and returns the exit status.
int main(int argc, char** argv) {
  Options o;
  try {
    for (int i = 1; i < argc; ++i) {
      std::string_view a = argv[i];
      // Takes the word after a flag as its value and advances i so the loop does not read it again
      // as a flag. A flag given last, with nothing after it, throws with the flag's own name.
      auto value = [&]() -> const char* {
        if (i + 1 >= argc) throw std::invalid_argument(std::string(a));
        return argv[++i];
      };
      if (a == "--events")
        o.events = number(value());
      else if (a == "--seeds")
        o.seeds = number(value());
      else if (a == "--minutes")
        o.seconds = 60.0 * static_cast<double>(number(value()));
      else if (a == "--seconds")
        o.seconds = static_cast<double>(number(value()));
      else if (a == "--first-seed")
        o.first_seed = number(value());
      else if (a == "--per-seed")
        o.per_seed = number(value());
      else if (a == "--liveness-every")
        o.liveness_every = number(value());
      else if (a == "--out")
        o.out = value();
      else if (a == "--help" || a == "-h") {
        // Help stops parsing at once: any arguments after it are ignored and the program exits
        // with status 0.
        usage(std::cout);
        return 0;
      } else {
        throw std::invalid_argument(std::string(a));
      }
    }
  } catch (const std::invalid_argument& e) {
    // Every parse error exits with status 2, which keeps it apart from status 1 (findings) and 0
    // (none).
    std::cerr << "plindle-soak: bad argument " << e.what() << "\n";
    usage(std::cerr);
    return 2;
  }
  // With no bound given, the soak runs for 600 seconds of wall time.
  if (!o.events && !o.seeds && !o.seconds) o.seconds = 600;
  // With both events and seeds, each seed is asked for an equal share, at least one event. For
  // example, --events 1000 --seeds 3 asks each seed for 333.
  if (o.events && o.seeds) o.per_seed = std::max<std::uint64_t>(1, o.events / o.seeds);
  // A zero per_seed would give runs with no events. draw takes a remainder by liveness_every, so
  // that value must be above zero.
  if (o.per_seed == 0 || o.liveness_every == 0) {
    std::cerr << "plindle-soak: --per-seed and --liveness-every must be above 0\n";
    return 2;
  }

  using Clock = std::chrono::steady_clock;
  // Uses a steady clock so that changes to the wall clock do not stretch or cut the time bound.
  const auto t0 = Clock::now();
  auto elapsed = [&] { return std::chrono::duration<double>(Clock::now() - t0).count(); };

  // Totals over every seed, used only in the closing report.
  std::uint64_t events = 0, ticks = 0, inputs = 0, checks = 0, seeds_run = 0;
  double virtual_hours = 0;
  plindle::Millis longest_rest = 0;
  plindle::Tally tally;
  // Each run's mask is ORed in, so bit i ends up set if timer i was running at any press in any
  // seed.
  std::uint64_t pressed_during = 0;
  std::vector<soak::Finding> findings;
  std::uint64_t seed = o.first_seed;
  double last_note = 0;
  // The three bounds are checked only between seeds, so a seed that has started always finishes.
  // The time bound can therefore be passed by one seed's run.
  for (;; ++seed) {
    if (o.seeds && seeds_run >= o.seeds) break;
    if (o.events && events >= o.events) break;
    if (o.seconds && elapsed() >= o.seconds) break;
    // Books are picked round-robin by seed modulo the 14 kinds. For example, seed 1 takes
    // kStartBooks[1], zero, and seed 14 takes kStartBooks[0], no_file.
    const soak::StartBooks& books = soak::kStartBooks[seed % soak::kStartBooks.size()];
    soak::SeedSoak run(seed, books);
    soak::SoakOptions so;
    so.events = o.per_seed;
    // Under an events bound, a seed is asked only for what remains. For example, --events 500
    // --per-seed 200 asks 200, then 200 less what the first run overshot, and so on.
    if (o.events) so.events = std::min(so.events, o.events - events);
    so.liveness_every = o.liveness_every;
    soak::SeedRun r = run.run(so);
    ++seeds_run;
    events += r.events;
    ticks += r.ticks;
    inputs += r.inputs;
    checks += r.liveness_checks;
    longest_rest = std::max(longest_rest, r.longest_rest);
    tally += r.tally;
    pressed_during |= r.pressed_during;
    // virtual_time is in milliseconds, and 3.6e6 ms make one hour.
    virtual_hours += static_cast<double>(r.virtual_time) / 3.6e6;
    if (r.finding) {
      const soak::Finding& f = *r.finding;
      // The output folder is created only once a finding appears.
      std::filesystem::create_directories(o.out);
      // File names are keyed by seed. With the default out folder, seed 7 gives
      // soak-findings/seed-7.txt and the folder soak-findings/seed-7-data.
      std::string stem = o.out + "/seed-" + std::to_string(f.seed);
      std::ofstream(stem + ".txt") << f.script;
      // The script's data folder: the books' game.dat, or none at all.
      std::string data_dir = stem + "-data";
      // The data folder is created even for books with no file. That way the reproduction's
      // --data-dir exists and holds no game.dat, just as the seed started.
      std::filesystem::create_directories(data_dir);
      // Written in binary mode so that the file's bytes, damaged lines included, reach disk
      // unchanged.
      if (f.file) std::ofstream(data_dir + "/game.dat", std::ios::binary) << *f.file;
      std::cout << "FOUND seed " << f.seed << " (books " << f.books << ") after event " << f.event
                << " at " << f.at << " ms: " << f.what
                << "\n  reproduce: plindle-cli script --seed " << f.seed << " --data-dir "
                << data_dir << " " << stem << ".txt\n";
      findings.push_back(f);
    }
    // A progress line appears at most every ten seconds of wall time. It is checked only after a
    // seed ends, so a long seed delays it.
    if (elapsed() - last_note >= 10) {
      last_note = elapsed();
      std::cout << "... " << events << " events, " << seeds_run << " seeds, " << last_note << " s\n"
                << std::flush;
    }
  }

  // Wall time of the whole soak, used for the events-per-second rate.
  double s = elapsed();
  std::uint64_t wins = 0, awards = 0;
  for (auto w : tally.wins) wins += w;
  for (auto a : tally.nudge_awards) awards += a;
  std::string quiet_timers;
  // Lists the timers, other than lamp timers, whose bit never got set: those never running when
  // any press came.
  for (std::size_t i = 0; i < plindle::kTimerCount; ++i)
    if (plindle::kTimerTable[i].role != plindle::TimerRole::lamps && !(pressed_during >> i & 1))
      quiet_timers += " " + std::string(plindle::kTimerTable[i].name);
  std::cout << "events: " << events << " (" << ticks << " ticks, " << inputs << " presses)\n"
            << "seeds: " << seeds_run << " (" << o.first_seed << " to " << seed - 1 << ", books "
            << soak::kStartBooks.size() << " kinds in turn)\n"
            << "time: " << s << " s, " << static_cast<std::uint64_t>(events / (s > 0 ? s : 1))
            << " events per second; " << virtual_hours << " hours of play in virtual time\n"
            << "liveness checks: " << checks << ", longest way back to rest " << longest_rest
            << " ms\n"
            << "play: " << tally.paid_games << " paid games, " << tally.spin_ins << " spin-ins, "
            << wins << " wins, " << tally.line_jackpots << " line jackpots, "
            << tally.streaks[Tally::red] + tally.streaks[Tally::blue] + tally.streaks[Tally::mixed]
            << " streaks, repeats " << tally.repeats_taken[Tally::jackpot] << "/"
            << tally.repeats_offered[Tally::jackpot] << " jackpot and "
            << tally.repeats_taken[Tally::streak] << "/" << tally.repeats_offered[Tally::streak]
            << " streak taken/offered, " << tally.hold_offers << " hold offers, "
            << tally.let_em_spin << " LET 'EM SPIN, " << tally.dont_hold_any << " DON'T HOLD ANY, "
            << awards << " nudge awards, " << tally.nudges_spent << " nudges spent\n"
            << "play timers never running at a press:"
            << (quiet_timers.empty() ? " none" : quiet_timers) << "\n"
            << "findings: " << findings.size() << "\n";
  // Exit status 1 if anything was found, else 0.
  return findings.empty() ? 0 : 1;
}
