// plindle-cli: the script console and the simulator, from the command line.
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "app/merge.hpp"
#include "app/report.hpp"
#include "app/script.hpp"
#include "app/simulate.hpp"

namespace {

// Printed for --help, help or -h, and after a bad command line whose error belongs to no single
// command, since it is usage_error's default.
constexpr const char* kUsage =
    "usage: plindle-cli script [--seed N] [--data-dir DIR] [FILE|-]\n"
    "       plindle-cli simulate --games N [--seed S] [--strategy basic|none] [options]\n"
    "       plindle-cli merge [--json] REPORT.json ...\n"
    "       plindle-cli --help | --version\n"
    "\n"
    "script   runs the machine in virtual time from the commands of FILE\n"
    "         (or standard input): click, wait, settle, set, rnd, answer, print.\n"
    "simulate plays N paid games of the machine as fast as it can, with a player\n"
    "         that answers what the machine asks, and reports what it paid.\n"
    "merge    adds up the JSON reports of the machines of one study.\n"
    "plindle-cli script --help, simulate --help and merge --help tell more.\n";

// Printed by merge --help and after each bad merge command line; its exit statuses match
// merge_command's returns of 0, 1 and 2.
constexpr const char* kMergeUsage =
    "usage: plindle-cli merge [--json] REPORT.json ...\n"
    "\n"
    "Adds up the reports of `plindle-cli simulate --json` for the machines of one\n"
    "study, played apart (simulate --seed S --machines J --machine K, K = 1 to J,\n"
    "or runs of several machines), and prints the report, as text or with --json\n"
    "as JSON, that one run with --jobs J prints: the same to the byte, but for its\n"
    "wall time. Every machine of the study must come once. Exit status: 0; 1 when a\n"
    "report cannot be read; 2 when one is damaged or belongs to another study\n"
    "(another version, strategy, seed, number of games or machines, starting books\n"
    "or sessions), when a machine comes twice or is missing, or for a bad command\n"
    "line.\n";

// Kept short on purpose: the list of script commands comes from script_help, which script --help
// prints.
constexpr const char* kScriptUsage =
    "usage: plindle-cli script [--seed N] [--data-dir DIR] [FILE|-]\n"
    "plindle-cli script --help tells the commands of a script.\n";

// Printed by simulate --help and after each bad simulate command line. The checks in
// simulate_command follow its rules, such as the 1 to 256 of --jobs and the 25p credits of
// --session.
constexpr const char* kSimulateUsage =
    "usage: plindle-cli simulate --games N [--seed S] [--strategy basic|none]\n"
    "                            [--data-dir DIR] [--start-drift X] [--jobs J]\n"
    "                            [--machines J --machine K] [--json]\n"
    "                            [--session BUDGET [--stop-ahead X] [--max-games N]]\n"
    "                            [--series FILE.csv [--every N]]\n"
    "\n"
    "Plays N paid games of the real engine in virtual time, as fast as the machine\n"
    "allows, with a player of ours that answers what the machine asks, and reports\n"
    "what the machine paid: an exact ledger of the games played, and the machine's\n"
    "own single-precision books beside it.\n"
    "  --games N        the paid games to play; Ctrl-C ends the run after the game\n"
    "                   in hand and reports the games played so far\n"
    "  --seed S         the same games on every run; without it a seed is chosen\n"
    "                   and reported, so that the run can be repeated\n"
    "  --strategy       basic (the default: holds pairs, nudges onto wins) or none\n"
    "                   (never holds, nudges reel 1)\n"
    "  --data-dir DIR   start from the books in DIR/game.dat, which is never\n"
    "                   written; a folder without game.dat starts from the books of\n"
    "                   a Reset, as without the option\n"
    "  --start-drift X  start from a Drift of X pounds (say -12.50) in place of\n"
    "                   the books' own\n"
    "  --jobs J         J machines (1 to 256) on J threads, seeds derived from S,\n"
    "                   their books added up\n"
    "  --machines J --machine K\n"
    "                   machine K alone of the J that --jobs J plays (the same\n"
    "                   seed and games); plindle-cli merge adds up the J reports\n"
    "                   (--json) to the report of --jobs J. Needs --seed S\n"
    "  --session BUDGET play sessions: each player starts with BUDGET (say 5.00;\n"
    "                   whole credits of 25p) as credits and an empty bank, as\n"
    "                   New starts a player, plays until the money is gone, and\n"
    "                   the next comes; --games still counts every paid game\n"
    "  --stop-ahead X   a session also ends once the player is X ahead\n"
    "  --max-games N    a session also ends after N paid games\n"
    "  --json           the report as JSON\n"
    "  --series FILE    also write the books as the run goes to FILE, a CSV table:\n"
    "                   a comment line naming the run, a header line, then a row\n"
    "                   before the first game, one every N paid games and one at\n"
    "                   the end; each row is what a run of that many games\n"
    "                   reports. With --jobs J, one file per machine, numbered\n"
    "                   before the extension (run.csv: run-1.csv to run-J.csv),\n"
    "                   each of that machine's games alone\n"
    "  --every N        paid games between two rows (default: about a thousand\n"
    "                   rows a run; with --jobs, a thousand a machine)\n"
    "The series' columns: games, then from the exact ledger money_in, money_out\n"
    "(pounds), payout_percent, player_return, return_ci_low, return_ci_high (the\n"
    "return per pound staked and its 95% interval); the machine's own books as it\n"
    "holds them in single precision: drift, streak_pot, hopper, cashbox (pounds)\n"
    "and actual_percent; then hit_rate, jackpots (£25 wins), streaks and\n"
    "repeats_taken (jackpot and streak). Figures that need games are empty before\n"
    "the first. plindle --chart FILE --out OUT.png draws it.\n"
    "The report: the exact ledger and the player's return with two 95% intervals,\n"
    "one taking the games as independent and one that holds although the books\n"
    "steer them (batch means: each machine's games in order cut into 20 batches;\n"
    "with 4 machines or more, the spread of the machines); the hit rate (prizes\n"
    "per paid game) and the hit frequency (paid games that paid anything); the\n"
    "wins by prize with 1 in N paid games; the standard deviation of what a paid\n"
    "game returns, in pounds and in stakes of 25p, and the volatility index (1.645\n"
    "of those standard deviations: after n games the return per stake is within\n"
    "VI / sqrt(n) of its mean 9 times in 10); the largest paid in one game; the\n"
    "games by what they returned; Money Out by where it came from (lines without\n"
    "help, after holds, after nudges of each kind, the I LIKE IT spin-in,\n"
    "streaks, repeats and the bonus up to the pound), adding up to Money Out; the\n"
    "sessions (--session); and the machine's own books. plindle --chart\n"
    "REPORT.json --out OUT.png draws its games by return and, with sessions, the\n"
    "share of sessions still playing after n games.\n"
    "Exit status: 0; 1 when the data folder cannot be used, when a game has not\n"
    "come back to Start an hour of virtual time after it began (the message names\n"
    "the machine's seed and the game), or when the output or the series cannot be\n"
    "written; 2 for a bad command line (a budget that is not money, K above J);\n"
    "130 after Ctrl-C.\n";

// Ctrl-C during a simulation: the run ends after the games in hand and
// reports them.
std::atomic<bool> g_interrupted{false};
// The flag is stored from a signal handler, where only lock-free atomics may be touched; the build
// stops on a platform where atomic<bool> would need a lock.
static_assert(std::atomic<bool>::is_always_lock_free, "set from a signal handler");
// It only raises the flag; simulate reads it through opt.interrupt and decides when to stop.
// Relaxed order is enough because the flag is a lone yes or no and carries no other data with it.
extern "C" void on_interrupt(int) {
  g_interrupted.store(true, std::memory_order_relaxed);
}

// A bad command line: what is wrong, then the usage of the command it was for.
int usage_error(const std::string& what, const char* usage = kUsage) {
  // Status 2 is the bad-command-line status that every usage text gives.
  std::cerr << "plindle-cli: " << what << "\n" << usage;
  return 2;
}

// An argument in a message: quoted, shortened and with control characters escaped.
std::string arg(std::string_view a) {
  // The quotes also make an empty argument visible, as ''.
  return "'" + plindle::printable_excerpt(a) + "'";
}

// Everything written to standard output reached it; else the error, and status 1.
int finish_output(int status) {
  // The flush must come before the stream's state is tested, or a write still sitting in the
  // buffer could fail after the check and go unreported.
  std::cout.flush();
  if (std::cout) return status;
  // errno is saved before anything is written to cerr. It may be zero when the stream failed
  // without a system error, hence the plain "write error".
  int error = errno;
  std::cerr << "plindle-cli: cannot write the output: "
            << (error ? std::strerror(error) : "write error") << "\n";
  // A failed output turns any status into 1, even the 0 of --help.
  return 1;
}

// Money as a player writes it: 5, 5.5 or 5.00 (pounds), to the penny.
bool parse_pence(const std::string& v, std::uint64_t& out) {
  // The text is split at the first dot into pounds and pence. Examples: "5" gives 500, "5.5" gives
  // 550 (the pence are padded to "50"), and "5.00" gives 500.
  const std::size_t dot = v.find('.');
  const std::string whole = v.substr(0, dot);
  const std::string pence = dot == std::string::npos ? "" : v.substr(dot + 1);
  // An empty pounds part (".5"), more than two pence digits ("5.123") or a second dot (the pence
  // part "2.3" is too long) is refused. Nine digits of pounds keep whole * 100 far inside 64 bits.
  if (whole.empty() || whole.size() > 9 || pence.size() > 2) return false;
  // "5." is refused: a dot must be followed by pence.
  if (dot != std::string::npos && pence.empty()) return false;
  // Only digits get through, so a sign, a space or a second dot fails here, and stoull below
  // cannot throw on this text.
  for (char c : whole + pence)
    if (c < '0' || c > '9') return false;
  // Only reached with pence digits present when there is a dot; with no dot no pence are read.
  out = std::stoull(whole) * 100 +
        (pence.empty() ? 0 : std::stoull(pence + std::string(2 - pence.size(), '0')));
  return true;
}

// The same, with a minus sign allowed: an amount of a pot, in pounds.
bool parse_signed_pounds(const std::string& v, double& out) {
  // Only one leading minus is taken off. "-12.50" gives -12.5; "-" alone fails because its pounds
  // part is empty, and "--5" fails the digit check.
  const bool minus = !v.empty() && v[0] == '-';
  std::uint64_t pence = 0;
  if (!parse_pence(minus ? v.substr(1) : v, pence)) return false;
  out = (minus ? -1.0 : 1.0) * static_cast<double>(pence) / 100;
  return true;
}

// Digits only: stoull by itself would accept leading spaces or a minus sign, and would wrap "-1"
// round to a huge number. A value above 2^64-1 throws out_of_range, which is caught and refused.
bool parse_count(const std::string& v, std::uint64_t& out) {
  if (v.empty() || v.find_first_not_of("0123456789") != std::string::npos) return false;
  try {
    out = std::stoull(v);
  } catch (const std::exception&) {
    return false;
  }
  return true;
}

// The value of option argv[i], or an error naming what it needs.
struct OptionValue {
  bool ok;
  std::string value;
};
// On success i moves on to the value, so the caller's loop skips it. When the option is the last
// argument, i is left alone and ok is false. The value may be an empty string, which callers check
// where it matters.
OptionValue value_of(int argc, char** argv, int& i) {
  if (i + 1 >= argc) return {false, ""};
  return {true, argv[++i]};
}

bool is_help(const std::string& a) {
  return a == "--help" || a == "-h";
}

// Arguments are read left to right from argv[2], so an error before a --help is reported in place
// of the help.
int script_command(int argc, char** argv) {
  plindle::ScriptOptions opt;
  std::string file = "-";
  bool have_file = false;
  for (int i = 2; i < argc; ++i) {
    std::string a = argv[i];
    if (is_help(a)) {
      std::cout << plindle::script_help();
      return finish_output(0);
    }
    if (a == "--seed") {
      auto v = value_of(argc, argv, i);
      std::uint64_t seed = 0;
      if (!v.ok) return usage_error("--seed needs a number", kScriptUsage);
      if (!parse_count(v.value, seed))
        return usage_error("--seed needs a whole number, not " + arg(v.value), kScriptUsage);
      opt.seed = seed;
    } else if (a == "--data-dir") {
      auto v = value_of(argc, argv, i);
      if (!v.ok || v.value.empty()) return usage_error("--data-dir needs a folder", kScriptUsage);
      opt.data_dir = v.value;
    } else if (a == "-" || a.empty() || a[0] != '-') {
      // A second file is refused, "-" given twice included.
      if (have_file)
        return usage_error("one script file only, not " + arg(file) + " and " + arg(a),
                           kScriptUsage);
      file = a;
      have_file = true;
    } else {
      return usage_error("unknown option " + arg(a), kScriptUsage);
    }
  }
  // A data folder that cannot be one is refused by run_script before the
  // first command; so is a standard input that cannot be read (a folder).
  if (file == "-") return finish_output(plindle::run_script(std::cin, std::cout, std::cerr, opt));
  // A folder is refused up front with the EISDIR message instead of being handed to the stream.
  struct stat st {};
  if (::stat(file.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
    std::cerr << "plindle-cli: cannot run " << arg(file) << ": " << std::strerror(EISDIR) << "\n";
    return 1;
  }
  // Binary mode hands run_script the bytes unchanged.
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    std::cerr << "plindle-cli: cannot open " << arg(file) << ": " << std::strerror(errno) << "\n";
    return 1;
  }
  return finish_output(plindle::run_script(in, std::cout, std::cerr, opt));
}

// Each option is checked as it comes, but the rules that pair options up are checked after the
// loop, because the options may come in any order.
int simulate_command(int argc, char** argv) {
  plindle::SimulationOptions opt;
  bool have_games = false;
  for (int i = 2; i < argc; ++i) {
    std::string a = argv[i];
    if (is_help(a)) {
      std::cout << kSimulateUsage;
      return finish_output(0);
    }
    // Shared by all the options that take a count.
    std::uint64_t n = 0;
    if (a == "--session" || a == "--stop-ahead") {
      auto v = value_of(argc, argv, i);
      std::uint64_t pence = 0;
      // A zero amount is refused for both options, as is a missing value or one that is not money.
      if (!v.ok || !parse_pence(v.value, pence) || pence == 0)
        return usage_error(a + " needs an amount of money such as 5.00" +
                               (v.ok ? ", not " + arg(v.value) : std::string()),
                           kSimulateUsage);
      // Either option creates the session settings. A --stop-ahead with no --session is only
      // caught after the loop, when the budget is still zero.
      if (!opt.sessions) opt.sessions.emplace();
      if (a == "--session") {
        // A budget must be whole credits: 5.10 is 510 pence, and 510 % 25 = 10, so it is refused,
        // while 5.00 (500) passes. 100000 pence is the 1000.00 cap.
        if (pence % 25 != 0 || pence > 100000)
          return usage_error(
              "--session needs whole credits of 25p up to 1000.00, not " + arg(v.value),
              kSimulateUsage);
        opt.sessions->budget_pence = pence;
      } else {
        opt.sessions->stop_ahead_pence = pence;
      }
      continue;
    }
    if (a == "--start-drift") {
      auto v = value_of(argc, argv, i);
      double drift = 0;
      if (!v.ok || !parse_signed_pounds(v.value, drift))
        return usage_error("--start-drift needs an amount of money such as -12.50" +
                               (v.ok ? ", not " + arg(v.value) : std::string()),
                           kSimulateUsage);
      opt.start_drift = drift;
      continue;
    }
    if (a == "--max-games" || a == "--machines" || a == "--machine") {
      auto v = value_of(argc, argv, i);
      if (!v.ok || !parse_count(v.value, n) || n < 1)
        return usage_error(a + " needs a whole number from 1 up" +
                               (v.ok ? ", not " + arg(v.value) : std::string()),
                           kSimulateUsage);
      if (a == "--max-games") {
        if (!opt.sessions) opt.sessions.emplace();
        opt.sessions->max_games = n;
      } else {
        // The cap of a million keeps the value inside the unsigned fields it is cast to.
        if (n > 1000000) return usage_error(a + " goes up to 1000000", kSimulateUsage);
        (a == "--machines" ? opt.machines : opt.machine) = static_cast<unsigned>(n);
      }
      continue;
    }
    // For --games and --seed a zero passes parse_count and is taken as given; --every and --jobs
    // refuse zero below.
    if (a == "--games" || a == "--seed" || a == "--jobs" || a == "--every") {
      auto v = value_of(argc, argv, i);
      if (!v.ok) return usage_error(a + " needs a number", kSimulateUsage);
      if (!parse_count(v.value, n))
        return usage_error(a + " needs a whole number, not " + arg(v.value), kSimulateUsage);
      if (a == "--games") {
        opt.games = n;
        have_games = true;
      } else if (a == "--seed") {
        opt.seed = n;
      } else if (a == "--every") {
        if (n < 1) return usage_error("--every needs a number from 1 up", kSimulateUsage);
        opt.every = n;
      } else {
        // The same 1 to 256 that the usage text gives for --jobs.
        if (n < 1 || n > 256)
          return usage_error("--jobs needs a number from 1 to 256", kSimulateUsage);
        opt.jobs = static_cast<unsigned>(n);
      }
    } else if (a == "--strategy") {
      auto v = value_of(argc, argv, i);
      if (!v.ok) return usage_error("--strategy needs basic or none", kSimulateUsage);
      // A name it does not know gives an empty result, which is refused.
      auto s = plindle::strategy_by_name(v.value);
      if (!s)
        return usage_error("--strategy needs basic or none, not " + arg(v.value), kSimulateUsage);
      opt.strategy = *s;
    } else if (a == "--data-dir") {
      auto v = value_of(argc, argv, i);
      if (!v.ok || v.value.empty()) return usage_error("--data-dir needs a folder", kSimulateUsage);
      opt.data_dir = v.value;
    } else if (a == "--series") {
      auto v = value_of(argc, argv, i);
      if (!v.ok || v.value.empty()) return usage_error("--series needs a file", kSimulateUsage);
      opt.series = v.value;
    } else if (a == "--json") {
      opt.json = true;
    } else {
      return usage_error("unknown option " + arg(a), kSimulateUsage);
    }
  }
  // --games is the one option that must be given.
  if (!have_games) return usage_error("simulate needs --games N", kSimulateUsage);
  // A set --every with no series file is refused.
  if (opt.every && opt.series.empty())
    return usage_error("--every goes with --series FILE", kSimulateUsage);
  // Sessions settings with a zero budget mean that only --stop-ahead or --max-games was given.
  if (opt.sessions && opt.sessions->budget_pence == 0)
    return usage_error("--stop-ahead and --max-games go with --session BUDGET", kSimulateUsage);
  // Both or neither: exactly one of them at zero is refused.
  if ((opt.machines == 0) != (opt.machine == 0))
    return usage_error("--machines J and --machine K go together", kSimulateUsage);
  if (opt.machines) {
    // K runs from 1 to J; a K of 0 was already refused by the n < 1 check.
    if (opt.machine > opt.machines)
      return usage_error("--machine " + std::to_string(opt.machine) + " is not one of the " +
                             std::to_string(opt.machines) + " machines",
                         kSimulateUsage);
    // A --jobs above 1 is refused here.
    if (opt.jobs > 1) return usage_error("--machines plays one machine: no --jobs", kSimulateUsage);
    // Every machine of a study must share one seed, so it has to be given and cannot be the one
    // chosen at random.
    if (!opt.seed)
      return usage_error("--machines needs --seed S, the seed every machine shares",
                         kSimulateUsage);
  }
  // Progress is only asked for when standard error is a terminal, so redirected or piped errors
  // get none.
  opt.progress = ::isatty(2) != 0;
  // The handler is only in place for the run itself and the default is put back after it. A Ctrl-C
  // while the report is being printed therefore ends the program as usual.
  struct sigaction on_int {};
  on_int.sa_handler = on_interrupt;
  sigemptyset(&on_int.sa_mask);
  sigaction(SIGINT, &on_int, nullptr);
  opt.interrupt = &g_interrupted;
  plindle::SimulationResult r = plindle::simulate(opt);
  signal(SIGINT, SIG_DFL);
  // A data folder that cannot be used gives status 1 with no report.
  if (!r.data_error.empty()) {
    std::cerr << "plindle-cli: " << r.data_error << "\n";
    return 1;
  }
  // A series that cannot be made stops the run before its first game; one
  // that fails later still has the games' report.
  if (r.series_error.empty() || r.games > 0) {
    if (opt.json)
      plindle::print_json(std::cout, opt, r);
    else
      plindle::print_report(std::cout, opt, r);
  }
  // The output is checked before the series and stuck messages, which return 1 whatever the
  // output's status was.
  int status = finish_output(0);
  if (!r.series_error.empty()) {
    std::cerr << "plindle-cli: " << r.series_error << "\n";
    return 1;
  }
  if (!r.stuck.empty()) {
    std::cerr << "plindle-cli: " << r.stuck << "\n";
    return 1;
  }
  // 130 (128 + SIGINT) is returned only when the report was written; a failed write keeps status
  // 1.
  return status == 0 && r.interrupted ? 128 + SIGINT : status;
}

// Arguments are read in order. Each one that is not an option is read whole into memory, and a
// lone "-" is taken as a file name, not as standard input.
int merge_command(int argc, char** argv) {
  bool json = false;
  std::vector<plindle::ReportText> reports;
  for (int i = 2; i < argc; ++i) {
    std::string a = argv[i];
    if (is_help(a)) {
      std::cout << kMergeUsage;
      return finish_output(0);
    }
    if (a == "--json") {
      json = true;
      continue;
    }
    if (a.size() > 1 && a[0] == '-') return usage_error("unknown option " + arg(a), kMergeUsage);
    // As for a script, a folder is refused up front with the EISDIR message.
    struct stat st {};
    if (::stat(a.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
      std::cerr << "plindle-cli: cannot read " << arg(a) << ": " << std::strerror(EISDIR) << "\n";
      return 1;
    }
    std::ifstream in(a, std::ios::binary);
    if (!in) {
      std::cerr << "plindle-cli: cannot read " << arg(a) << ": " << std::strerror(errno) << "\n";
      return 1;
    }
    std::ostringstream text;
    text << in.rdbuf();
    // A stream that failed for any reason other than reaching end of file counts as a read error.
    if (!in && !in.eof()) {
      std::cerr << "plindle-cli: cannot read " << arg(a) << "\n";
      return 1;
    }
    reports.push_back({a, text.str()});
  }
  // The --json switch alone, with no files, is refused.
  if (reports.empty()) return usage_error("merge needs the reports to add up", kMergeUsage);
  plindle::MergedStudy study;
  std::string error;
  // A report that is damaged or does not fit the study gives status 2, as the merge usage says.
  if (!plindle::merge_reports(reports, study, error)) {
    std::cerr << "plindle-cli: " << error << "\n";
    return 2;
  }
  // The merged options come from the reports themselves; only the output form is taken from this
  // command line.
  study.options.json = json;
  if (json)
    plindle::print_json(std::cout, study.options, study.result);
  else
    plindle::print_report(std::cout, study.options, study.result);
  return finish_output(0);
}

}  // namespace

int main(int argc, char** argv) {
  // C++ streams are cut loose from C stdio, so cout keeps its own buffer; the flush in
  // finish_output is what pushes that buffer out and checks it.
  std::ios::sync_with_stdio(false);
  // With no command, the top-level usage is printed and the status is 2.
  if (argc < 2) return usage_error("missing command");
  std::string cmd = argv[1];
  // The plain word help is only understood as the first argument.
  if (cmd == "--help" || cmd == "-h" || cmd == "help") {
    std::cout << kUsage;
    return finish_output(0);
  }
  if (cmd == "--version") {
    std::cout << "plindle-cli " << PLINDLE_VERSION << "\n";
    return finish_output(0);
  }
  if (cmd == "script") return script_command(argc, argv);
  if (cmd == "simulate") return simulate_command(argc, argv);
  if (cmd == "merge") return merge_command(argc, argv);
  // The unknown command is quoted in the message, with the top-level usage after it.
  return usage_error("unknown command " + arg(cmd));
}
