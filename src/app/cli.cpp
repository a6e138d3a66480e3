// plindle-cli: the script console (and, later, the simulator).
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <fstream>
#include <iostream>
#include <string>

#include "app/script.hpp"
#include "app/simulate.hpp"

namespace {

constexpr const char* kUsage =
    "usage: plindle-cli script [--seed N] [--data-dir DIR] [FILE|-]\n"
    "       plindle-cli simulate --games N [--seed S] [--strategy basic|none]\n"
    "                            [--data-dir DIR] [--jobs J] [--json]\n"
    "       plindle-cli --help | --version\n"
    "\n"
    "script   runs the machine in virtual time from the commands of FILE\n"
    "         (or standard input): click, wait, settle, set, rnd, answer, print.\n"
    "simulate plays N paid games of the machine as fast as it can, with a player\n"
    "         that answers what the machine asks, and reports what it paid.\n";

// Ctrl-C during a simulation: the run ends after the games in hand and
// reports them.
std::atomic<bool> g_interrupted{false};
static_assert(std::atomic<bool>::is_always_lock_free, "set from a signal handler");
extern "C" void on_interrupt(int) {
  g_interrupted.store(true, std::memory_order_relaxed);
}

int usage_error(const std::string& what) {
  std::cerr << "plindle-cli: " << what << "\n" << kUsage;
  return 2;
}

int script_command(int argc, char** argv) {
  plindle::ScriptOptions opt;
  std::string file = "-";
  bool have_file = false;
  for (int i = 2; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--seed" && i + 1 < argc) {
      try {
        std::size_t used = 0;
        std::string v = argv[++i];
        opt.seed = std::stoull(v, &used);
        if (used != v.size() || v[0] == '-') return usage_error("bad seed '" + v + "'");
      } catch (const std::exception&) {
        return usage_error(std::string("bad seed '") + argv[i] + "'");
      }
    } else if (a == "--data-dir" && i + 1 < argc) {
      opt.data_dir = argv[++i];
    } else if (!have_file && (a == "-" || a.empty() || a[0] != '-')) {
      file = a;
      have_file = true;
    } else {
      return usage_error("unknown option '" + a + "'");
    }
  }
  if (file == "-") return plindle::run_script(std::cin, std::cout, std::cerr, opt);
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    std::cerr << "plindle-cli: cannot open '" << file << "': " << std::strerror(errno) << "\n";
    return 1;
  }
  return plindle::run_script(in, std::cout, std::cerr, opt);
}

bool parse_count(const std::string& v, std::uint64_t& out) {
  if (v.empty() || v.find_first_not_of("0123456789") != std::string::npos) return false;
  try {
    out = std::stoull(v);
  } catch (const std::exception&) {
    return false;
  }
  return true;
}

int simulate_command(int argc, char** argv) {
  plindle::SimulationOptions opt;
  bool have_games = false;
  for (int i = 2; i < argc; ++i) {
    std::string a = argv[i];
    auto value = [&](std::uint64_t& out) {
      if (i + 1 >= argc || !parse_count(argv[i + 1], out)) return false;
      ++i;
      return true;
    };
    std::uint64_t v = 0;
    if (a == "--games") {
      if (!value(opt.games)) return usage_error("--games needs a number");
      have_games = true;
    } else if (a == "--seed") {
      if (!value(v)) return usage_error("--seed needs a number");
      opt.seed = v;
    } else if (a == "--jobs") {
      if (!value(v) || v < 1 || v > 256) return usage_error("--jobs needs a number from 1 to 256");
      opt.jobs = static_cast<unsigned>(v);
    } else if (a == "--strategy" && i + 1 < argc) {
      auto s = plindle::strategy_by_name(argv[++i]);
      if (!s) return usage_error(std::string("unknown strategy '") + argv[i] + "'");
      opt.strategy = *s;
    } else if (a == "--data-dir" && i + 1 < argc) {
      opt.data_dir = argv[++i];
    } else if (a == "--json") {
      opt.json = true;
    } else {
      return usage_error("unknown option '" + a + "'");
    }
  }
  if (!have_games) return usage_error("simulate needs --games N");
  opt.progress = ::isatty(2) != 0;
  struct sigaction on_int {};
  on_int.sa_handler = on_interrupt;
  sigemptyset(&on_int.sa_mask);
  sigaction(SIGINT, &on_int, nullptr);
  opt.interrupt = &g_interrupted;
  plindle::SimulationResult r = plindle::simulate(opt);
  signal(SIGINT, SIG_DFL);
  if (opt.json)
    plindle::print_json(std::cout, opt, r);
  else
    plindle::print_report(std::cout, opt, r);
  if (!r.stuck.empty()) {
    std::cerr << "plindle-cli: " << r.stuck << "\n";
    return 1;
  }
  return r.interrupted ? 128 + SIGINT : 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::ios::sync_with_stdio(false);
  if (argc < 2) return usage_error("missing command");
  std::string cmd = argv[1];
  if (cmd == "--help" || cmd == "-h" || cmd == "help") {
    std::cout << kUsage;
    return 0;
  }
  if (cmd == "--version") {
    std::cout << "plindle-cli " << PLINDLE_VERSION << "\n";
    return 0;
  }
  if (cmd == "script") return script_command(argc, argv);
  if (cmd == "simulate") return simulate_command(argc, argv);
  return usage_error("unknown command '" + cmd + "'");
}
