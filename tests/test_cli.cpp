// plindle-cli as a user meets it: command lines, their exit status and what
// they say, run through the built program.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <span>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/folder_lock.hpp"

// environ is the process's own environment. run() passes it on to the program, less the variables
// a Launch leaves out.
extern char** environ;

namespace plindle::test {
namespace {

namespace fs = std::filesystem;

// The program's exit status, as mapped in run(), and what it wrote to standard output and standard
// error.
struct Outcome {
  int status;
  std::string out, err;
};

// Reads the whole file as bytes. A file that cannot be opened gives an empty string.
std::string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Whether a process has its own handler for a signal (so it is safe to send).
bool catches(pid_t pid, int sig) {
  // The SigCgt line of /proc/<pid>/status is a hexadecimal mask with bit sig-1 set when the
  // process catches sig. For SIGINT (2) a mask of 0x2 gives (2 >> 1) & 1 = 1. stoull skips the tab
  // after the colon. A process that has gone, or a file without the line, gives false.
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);)
    if (line.starts_with("SigCgt:"))
      return (std::stoull(line.substr(7), nullptr, 16) >> (sig - 1)) & 1;
  return false;
}

// How a run is started when not as usual.
struct Launch {
  // PLINDLE_CLI is the path of the built program, used as given: posix_spawn does not search PATH.
  std::string program = PLINDLE_CLI;
  std::string stdin_from;              // standard input from this path, not `input`
  std::vector<std::string> env_unset;  // variables left out of the environment
};

struct Case {
  const char* what;
  // "@/file" becomes the test's folder followed by "/file".
  std::vector<std::string> args;  // "@" stands for the test's folder
  std::string input;
  int status;
  // When err is empty, standard error must stay empty. Otherwise it must contain err as a
  // substring, and out likewise. An empty out always matches.
  std::string err;  // standard error holds this ("" : nothing at all)
  std::string out;  // standard output holds this
};

class Cli : public ::testing::Test {
 protected:
  void SetUp() override {
    // The folder is named by process id and test name, so tests running side by side do not share
    // one. Any leftover from an earlier run is removed before use.
    dir = fs::temp_directory_path() /
          ("plindle-cli-" + std::to_string(::getpid()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  // Runs plindle-cli with `args`, `input` on standard input and standard
  // output to `out_path` (a file of the test's own unless given). With an
  // interrupt, Ctrl-C reaches the program once it is running.
  Outcome run(const std::vector<std::string>& args, const std::string& input = "",
              const std::string& out_path = "", bool interrupt = false, const Launch& launch = {}) {
    // Standard input comes from the given path, or else from a file holding `input`. Standard
    // error always goes to a file in the test's folder.
    fs::path in = launch.stdin_from.empty() ? dir / "stdin" : fs::path(launch.stdin_from),
             out = out_path.empty() ? dir / "stdout" : fs::path(out_path), err = dir / "stderr";
    if (launch.stdin_from.empty()) std::ofstream(in, std::ios::binary) << input;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // In the child, descriptors 0, 1 and 2 are opened on these files before the program starts.
    // Output files are truncated, so no earlier run shows through.
    posix_spawn_file_actions_addopen(&actions, 0, in.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::vector<std::string> all = {launch.program};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<char*> env;
    // Only a variable named exactly as an entry in env_unset is left out. For example, "HOME"
    // drops "HOME=/x" but keeps "HOMEDIR=/y", because the character after the name must be '='.
    for (char** e = environ; *e; ++e) {
      std::string_view var(*e);
      bool drop = false;
      for (const std::string& name : launch.env_unset)
        drop =
            drop || (var.starts_with(name) && var.size() > name.size() && var[name.size()] == '=');
      if (!drop) env.push_back(*e);
    }
    env.push_back(nullptr);
    pid_t pid = 0;
    int spawned =
        posix_spawn(&pid, launch.program.c_str(), &actions, nullptr, argv.data(), env.data());
    posix_spawn_file_actions_destroy(&actions);
    EXPECT_EQ(spawned, 0);
    if (interrupt) {
      // The test waits up to 1000 × 10 ms for the program's SIGINT handler. Sent earlier, the
      // signal would meet the default action and the program would end without its report.
      for (int n = 0; n < 1000 && !catches(pid, SIGINT); ++n)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
      std::this_thread::sleep_for(std::chrono::milliseconds(200));  // some games are played
      ::kill(pid, SIGINT);
    }
    int wstatus = 0;
    ::waitpid(pid, &wstatus, 0);
    // A normal exit gives its exit code. A death by signal gives 128 plus the signal number, so
    // SIGINT gives 130.
    int status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : 128 + WTERMSIG(wstatus);
    // When the caller named the output path, standard output is not read back: it may be a device
    // such as /dev/full.
    return {status, out_path.empty() ? slurp(out) : "", slurp(err)};
  }

  // A data folder holding game.dat with these books (Money In, Money Out).
  std::string books(const std::string& name, const std::string& in, const std::string& out) {
    fs::create_directories(dir / name);
    // The first two lines hold Money In and Money Out as given. Every other line is the same fixed
    // text for each folder.
    std::ofstream(dir / name / "game.dat", std::ios::binary)
        << in << "\r\n"
        << out
        << "\r\n0\r\n125\r\n0\r\n0\r\n20\r\n0\r\n\r\n1\r\n2\r\n3\r\n1\r\n\"off\"\r\n\"no\"\r\n1\r"
           "\n";
    return (dir / name).string();
  }

  // Runs each case and checks its status and what it says; no escape
  // reaches the terminal on either stream.
  void run_cases(std::span<const Case> cases) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.what);
      std::vector<std::string> args;
      for (std::string a : c.args) {
        // A leading "@" stands for the test's folder, so "@/empty" names the folder "empty" inside
        // it.
        if (a.starts_with("@")) a = dir.string() + a.substr(1);
        args.push_back(a);
      }
      Outcome r = run(args, c.input);
      EXPECT_EQ(r.status, c.status) << r.err;
      if (c.err.empty())
        EXPECT_EQ(r.err, "");
      else
        EXPECT_NE(r.err.find(c.err), std::string::npos) << r.err;
      // ESC bytes must never reach either stream, whatever the case.
      EXPECT_EQ(r.err.find('\x1b'), std::string::npos) << "no escape on standard error";
      EXPECT_EQ(r.out.find('\x1b'), std::string::npos) << "no escape on standard output";
      EXPECT_NE(r.out.find(c.out), std::string::npos) << r.out;
    }
  }

  fs::path dir;
};

TEST_F(Cli, CommandLinesTheirStatusAndWhatTheySay) {
  // The fixtures are a plain file used where a folder is wanted, a folder whose game.dat has a
  // word where a number belongs, and an empty folder with no game.dat.
  std::ofstream(dir / "file") << "x";
  fs::create_directories(dir / "bad");
  std::ofstream(dir / "bad" / "game.dat") << "100\r\n80\r\nthree\r\n";
  fs::create_directories(dir / "empty");
  // Status 2 marks a command line the program rejects, status 1 a run that fails, and 0 success.
  const Case cases[] = {
      {"usage", {"--help"}, "", 0, "", "plindle-cli script --help"},
      {"script usage", {"script", "--help"}, "", 0, "", "Names to click"},
      {"script usage, short", {"script", "-h"}, "", 0, "", "What print shows"},
      {"simulate usage", {"simulate", "--help"}, "", 0, "", "--games N"},
      {"no command", {}, "", 2, "missing command", ""},
      {"unknown command", {"spin"}, "", 2, "unknown command 'spin'", ""},
      {"seed without value", {"script", "--seed"}, "", 2, "--seed needs a number\n", ""},
      {"seed not a number",
       {"script", "--seed", "x"},
       "",
       2,
       "--seed needs a whole number, not 'x'",
       ""},
      {"data-dir without value", {"script", "--data-dir"}, "", 2, "--data-dir needs a folder", ""},
      {"second file name",
       {"script", "a.txt", "b.txt"},
       "",
       2,
       "one script file only, not 'a.txt' and 'b.txt'",
       ""},
      {"unknown option", {"script", "--fast"}, "", 2, "unknown option '--fast'", ""},
      {"a folder as the script", {"script", "@"}, "", 1, "Is a directory", ""},
      {"a missing script", {"script", "@/missing.txt"}, "", 1, "No such file or directory", ""},
      {"a file as the data folder",
       {"script", "--data-dir", "@/file"},
       "print credits\n",
       1,
       "Not a directory",
       ""},
      {"a save that fails",
       {"script", "--seed", "1", "--data-dir", "@/file/sub"},
       "click exgam\n",
       1,
       "Not a directory",
       ""},
      {"a script read from standard input",
       {"script", "--seed", "1", "--data-dir", "@/empty", "-"},
       "print credits # a comment\n",
       0,
       "",
       "credits=20\n"},
      {"a wait longer than a day",
       {"script", "--data-dir", "@/empty"},
       "wait 86400001\n",
       1,
       "line 1: bad value '86400001': at most 86400000 ms (a virtual day)",
       ""},
      {"escape sequences in a bad line",
       {"script", "--data-dir", "@/empty"},
       "print \x1b]0;owned\x07\n",
       1,
       "line 1: unknown name '\\x1b]0;owned\\x07'\n",
       ""},
      {"a long bad line",
       {"script", "--data-dir", "@/empty"},
       "click " + std::string(200, 'x'),
       1,
       "unknown name '" + std::string(80, 'x') + "...'\n",
       ""},
      {"simulate without games", {"simulate"}, "", 2, "simulate needs --games N", ""},
      {"a bad simulate option gives simulate's usage",
       {"simulate", "--games", "1", "--fast"},
       "",
       2,
       "unknown option '--fast'\nusage: plindle-cli simulate --games N",
       ""},
      {"a bad script option gives script's usage",
       {"script", "--fast"},
       "",
       2,
       "unknown option '--fast'\nusage: plindle-cli script [--seed N]",
       ""},
      {"games without value", {"simulate", "--games"}, "", 2, "--games needs a number\n", ""},
      {"negative games",
       {"simulate", "--games", "-5"},
       "",
       2,
       "--games needs a whole number, not '-5'",
       ""},
      {"seed without value",
       {"simulate", "--games", "1", "--seed"},
       "",
       2,
       "--seed needs a number\n",
       ""},
      {"no jobs",
       {"simulate", "--games", "1", "--jobs", "0"},
       "",
       2,
       "--jobs needs a number from 1 to 256",
       ""},
      {"unknown strategy",
       {"simulate", "--games", "1", "--strategy", "clever"},
       "",
       2,
       "--strategy needs basic or none, not 'clever'",
       ""},
      {"a budget that is not money",
       {"simulate", "--games", "1", "--session", "five"},
       "",
       2,
       "--session needs an amount of money such as 5.00, not 'five'",
       ""},
      {"a budget of part of a credit",
       {"simulate", "--games", "1", "--session", "5.10"},
       "",
       2,
       "--session needs whole credits of 25p up to 1000.00, not '5.10'",
       ""},
      {"a budget with three places",
       {"simulate", "--games", "1", "--session", "5.000"},
       "",
       2,
       "--session needs an amount of money",
       ""},
      {"a stop without a session",
       {"simulate", "--games", "1", "--stop-ahead", "2"},
       "",
       2,
       "--stop-ahead and --max-games go with --session BUDGET",
       ""},
      {"a drift that is not money",
       {"simulate", "--games", "1", "--start-drift", "-1e3"},
       "",
       2,
       "--start-drift needs an amount of money such as -12.50, not '-1e3'",
       ""},
      {"a machine beyond the study's",
       {"simulate", "--games", "9", "--seed", "1", "--machines", "2", "--machine", "3"},
       "",
       2,
       "--machine 3 is not one of the 2 machines",
       ""},
      {"machines without a seed",
       {"simulate", "--games", "9", "--machines", "2", "--machine", "1"},
       "",
       2,
       "--machines needs --seed S",
       ""},
      {"a machine without machines",
       {"simulate", "--games", "9", "--seed", "1", "--machine", "1"},
       "",
       2,
       "--machines J and --machine K go together",
       ""},
      {"one machine of a study",
       {"simulate", "--games", "9", "--seed", "1", "--machines", "3", "--machine", "2"},
       "",
       0,
       "",
       "3 paid games, strategy basic, seed 1, machine 2 of 3"},
      {"merge usage", {"merge", "--help"}, "", 0, "", "Every machine of the study must come once"},
      {"merge of nothing", {"merge"}, "", 2, "merge needs the reports to add up", ""},
      {"merge of a report that is not JSON", {"merge", "@/file"}, "", 2, "not a JSON report", ""},
      {"merge of a missing report",
       {"merge", "@/missing.json"},
       "",
       1,
       "cannot read '" + (dir / "missing.json").string() + "': No such file or directory",
       ""},
      {"a missing data folder",
       {"simulate", "--games", "1", "--data-dir", "@/missing"},
       "",
       1,
       "No such file or directory",
       ""},
      {"a file as the data folder",
       {"simulate", "--games", "1", "--data-dir", "@/file"},
       "",
       1,
       "Not a directory",
       ""},
      {"a bad machine file",
       {"simulate", "--games", "1", "--data-dir", "@/bad"},
       "",
       1,
       "is not a machine file",
       ""},
      {"a folder without game.dat starts from a Reset",
       {"simulate", "--games", "3", "--seed", "1", "--data-dir", "@/empty"},
       "",
       0,
       "",
       "  Money In                   £100.00"},
      {"no games",
       {"simulate", "--games", "0", "--seed", "1"},
       "",
       0,
       "",
       "Payout                  n/a"},
      {"one game", {"simulate", "--games", "1", "--seed", "1"}, "", 0, "", "1 paid game,"},
      {"an unseeded run names its seed",
       {"simulate", "--games", "2"},
       "",
       0,
       "",
       "(chosen at random: --seed "},
      {"and so does its JSON",
       {"simulate", "--games", "2", "--json"},
       "",
       0,
       "",
       "\"seed_chosen\": true"},
  };
  run_cases(cases);
}

TEST_F(Cli, AWriteErrorOnStandardOutputFailsTheRun) {
  // Writing to /dev/full fails with ENOSPC. Each command must report that it could not write and
  // end with status 1.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--help"},
        {"script", "--seed", "1", "--data-dir", dir.string()},
        {"simulate", "--games", "20", "--seed", "1"}}) {
    SCOPED_TRACE(args[0]);
    Outcome r = run(args, "print credits\n", "/dev/full");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("cannot write the output: No space left on device"), std::string::npos)
        << r.err;
  }
}

TEST_F(Cli, CtrlCEndsASimulationWithTheReportOfTheGamesPlayed) {
  // The games asked for would not finish within the test's run time, so the run ends only by the
  // SIGINT that run() sends.
  Outcome r = run({"simulate", "--games", "1000000000000", "--seed", "1"}, "", "", true);
  EXPECT_EQ(r.status, 130) << r.err;
  EXPECT_NE(r.out.find(" of 1000000000000 asked (interrupted)"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("Money In                £"), std::string::npos) << r.out;
}

// Books too large for single precision to move once made a jackpot repeat
// pay for ever; the run now ends.
TEST_F(Cli, ExtremeBooksNoLongerHangTheSimulator) {
  // Each set of books is written to a folder of its own and played with seeds 2 and 3. Every run
  // must complete its 1000 games.
  for (auto [in, out] : {std::pair{"1e9", "0"}, std::pair{"-1e9", "0"}, std::pair{"3e38", "0"},
                         std::pair{"10000000", "6900000"}}) {
    std::string folder = books(std::string("books") + in, in, out);
    for (const char* seed : {"2", "3"}) {
      SCOPED_TRACE(std::string(in) + " seed " + seed);
      Outcome r = run({"simulate", "--games", "1000", "--seed", seed, "--data-dir", folder});
      EXPECT_EQ(r.status, 0) << r.err;
      EXPECT_NE(r.out.find("1000 paid games,"), std::string::npos) << r.out;
    }
  }
}

// The books are never lost: one program per data folder, a file read whole
// or not at all, and inputs that cannot hang the console or reach the
// terminal raw.
TEST_F(Cli, FoldersFilesAndScriptsThatOnceLostBooksOrHung) {
  // The bytes books() writes for Money In 100 and Money Out 80, used as the starting content for
  // the folders below.
  const std::string good = slurp(books("good", "100", "80") + "/game.dat");
  auto folder_with = [&](const std::string& name, const std::string& data) {
    fs::create_directories(dir / name);
    std::ofstream(dir / name / "game.dat", std::ios::binary) << data;
    return (dir / name).string();
  };
  // Another program holds a folder: this test, as the window would.
  fs::create_directories(dir / "empty");
  // Both locks are taken by this test process. The holder reported in the first case is therefore
  // this process's id.
  FolderLock held, held_bare;
  ASSERT_EQ(held.take(dir / "held", "plindle"), FolderLock::Outcome::taken);
  // Held, and the file that names the holder removed: still held.
  ASSERT_EQ(held_bare.take(dir / "held-bare", "plindle"), FolderLock::Outcome::taken);
  // With the file that names the holder gone, the program is still expected to see the folder as
  // in use, by an unnamed program.
  fs::remove(dir / "held-bare" / FolderLock::kFileName);
  // game.dat is made a folder, a symbolic link to /dev/zero and a named pipe. Each of these must
  // be refused rather than read.
  fs::create_directories(dir / "game.dat-folder" / "game.dat" / "x");
  fs::create_directories(dir / "device");
  fs::create_symlink("/dev/zero", dir / "device" / "game.dat");
  fs::create_directories(dir / "pipe");
  ASSERT_EQ(::mkfifo((dir / "pipe" / "game.dat").c_str(), 0644), 0);
  // 2 << 20 is 2,097,152 spaces (2 MiB) placed before the good values.
  folder_with("spaces", std::string(2 << 20, ' ') + good);
  std::string escape = good;
  // The quoted "off" word is replaced with one that holds an ESC control sequence. The program
  // must print it escaped.
  escape.replace(escape.find("\"off\""), 5, "\"\x1b]0;owned\x07\"");
  folder_with("escape", escape);
  folder_with("read-only", good);
  // Only read permission is left, so the save after "click exgam" must fail.
  fs::permissions(dir / "read-only" / "game.dat",
                  fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  const std::string me = std::to_string(::getpid());
  const Case cases[] = {
      {"a folder another program holds",
       {"script", "--data-dir", "@/held"},
       "print credits\n",
       1,
       "the data folder " + (dir / "held").string() + " is in use by plindle (process " + me + ")",
       ""},
      {"a held folder without its lock file",
       {"script", "--data-dir", "@/held-bare"},
       "click exgam\n",
       1,
       "the data folder " + (dir / "held-bare").string() + " is in use by another program",
       ""},
      {"a script without line ends",
       {"script", "--data-dir", "@/empty", "/dev/zero"},
       "",
       1,
       "line 1: longer than 65536 bytes\n",
       ""},
      {"standard input without line ends",
       {"script", "--data-dir", "@/empty"},
       std::string(70000, '\0'),
       1,
       "line 1: longer than 65536 bytes\n",
       ""},
      {"a long line after good ones",
       {"script", "--data-dir", "@/empty"},
       "print credits\n\nprint credits\n" + std::string(65537, 'x') + "\n",
       1,
       "line 4: longer than 65536 bytes\n",
       "credits=20\ncredits=20\n"},
      {"lines that end in CR alone, or CR LF",
       {"script", "--seed", "1", "--data-dir", "@/empty"},
       "print credits\rprint reel1_pos\r\nprint nudges\rbogus\r",
       1,
       "line 4: unknown command 'bogus'",
       "credits=20\nreel1_pos=0\nnudges=0\n"},
      {"a word with control characters from game.dat",
       {"script", "--data-dir", "@/escape"},
       "print sound\n",
       0,
       "",
       "sound=\\x1b]0;owned\\x07\n"},
      {"a read-only game.dat",
       {"script", "--data-dir", "@/read-only"},
       "click exgam\n",
       1,
       "the file is read-only",
       ""},
      {"simulate: game.dat a folder",
       {"simulate", "--games", "1", "--data-dir", "@/game.dat-folder"},
       "",
       1,
       "cannot read " + (dir / "game.dat-folder" / "game.dat").string() + ": Is a directory",
       ""},
      {"simulate: game.dat a link to a device",
       {"simulate", "--games", "1", "--data-dir", "@/device"},
       "",
       1,
       "not a regular file",
       ""},
      {"simulate: game.dat a named pipe",
       {"simulate", "--games", "1", "--data-dir", "@/pipe"},
       "",
       1,
       "not a regular file",
       ""},
      {"simulate: values after 2 MiB of spaces",
       {"simulate", "--games", "1", "--data-dir", "@/spaces"},
       "",
       1,
       "larger than a machine file can be",
       ""},
      {"simulate needs no lock",
       {"simulate", "--games", "1", "--seed", "1", "--data-dir", "@/held"},
       "",
       0,
       "",
       "1 paid game,"},
  };
  run_cases(cases);
  // The failed save must leave the read-only game.dat exactly as it was.
  EXPECT_EQ(slurp(dir / "read-only" / "game.dat"), good);
  // The run refused on the held folder must not create a game.dat there.
  EXPECT_FALSE(fs::exists(dir / "held-bare" / "game.dat"));
}

// A script that cannot be read ends with the system's reason and status 1,
// never an abort; so does an installed copy with nowhere to keep game.dat.
TEST_F(Cli, ScriptsThatCannotBeReadAndAnInstalledCopyWithoutAHome) {
  fs::create_directories(dir / "empty");
  // An installed tree of its own: the program beside share/plindle.
  fs::create_directories(dir / "usr" / "games");
  fs::create_directories(dir / "usr" / "share" / "plindle");
  fs::copy_file(PLINDLE_CLI, dir / "usr" / "games" / "plindle-cli");
  const std::string installed = (dir / "usr" / "games" / "plindle-cli").string();
  struct Run {
    const char* what;
    std::vector<std::string> args;
    // stdin_from names standard input's source; when it is empty, run() feeds the script "print
    // credits".
    const char* stdin_from;  // "": the script "print credits"
    bool installed_without_home;
    std::string err;
  };
  // "/" as standard input fails to read as a directory. /proc/self/mem read from its start fails
  // with an input/output error.
  const Run runs[] = {
      {"a folder as standard input",
       {"script", "--data-dir", "@/empty"},
       "/",
       false,
       "cannot read the script: Is a directory\n"},
      {"a file that fails to read",
       {"script", "--data-dir", "@/empty", "/proc/self/mem"},
       "",
       false,
       "cannot read the script: Input/output error\n"},
      {"an installed copy without HOME",
       {"script"},
       "",
       true,
       "no data folder: HOME is not set; set HOME or XDG_DATA_HOME, or give --data-dir\n"},
  };
  for (const Run& r : runs) {
    SCOPED_TRACE(r.what);
    std::vector<std::string> args;
    for (std::string a : r.args) {
      if (a.starts_with("@")) a = dir.string() + a.substr(1);
      args.push_back(a);
    }
    Launch launch;
    launch.stdin_from = r.stdin_from;
    if (r.installed_without_home) {
      launch.program = installed;
      // With both HOME and XDG_DATA_HOME unset the installed copy has no data folder to use.
      launch.env_unset = {"HOME", "XDG_DATA_HOME"};
    }
    Outcome o = run(args, "print credits\n", "", false, launch);
    EXPECT_EQ(o.status, 1) << o.err;
    EXPECT_EQ(o.err, r.err);
    EXPECT_EQ(o.out, "");
  }
  // Nothing was written beside the installed program.
  std::vector<std::string> beside;
  // Listing usr/games after the runs shows that no game.dat or other file was written beside the
  // program.
  for (const auto& e : fs::directory_iterator(dir / "usr" / "games"))
    beside.push_back(e.path().filename().string());
  EXPECT_EQ(beside, std::vector<std::string>{"plindle-cli"});
}

// The examples a user copies from the README and from script --help run,
// end at rest, and print the same whatever the seed (and what the README
// says they print).
TEST_F(Cli, TheScriptExamplesOfTheReadmeAndTheHelpRunAsWritten) {
  struct Example {
    std::string where, script, expected;  // expected: "" when the text shows none
  };
  std::vector<Example> examples;
  const std::string readme = slurp(PLINDLE_SOURCE_DIR "/README.md");
  // Each "```script" fence opens an example. begin skips its 10 characters and end is the closing
  // fence.
  for (std::size_t at = readme.find("```script\n"); at != std::string::npos;
       at = readme.find("```script\n", at + 1)) {
    std::size_t begin = at + 10, end = readme.find("```", begin);
    ASSERT_NE(end, std::string::npos);
    Example e{"README example " + std::to_string(examples.size() + 1),
              readme.substr(begin, end - begin), ""};
    std::size_t next = readme.find("```", end + 3);
    // The expected output is taken from a "```text" block only when it is the very next fence
    // after the example.
    if (next != std::string::npos && readme.compare(next, 8, "```text\n") == 0 &&
        readme.substr(end + 3, next - end - 3).find("```") == std::string::npos)
      e.expected = readme.substr(next + 8, readme.find("```", next + 8) - next - 8);
    examples.push_back(e);
  }
  const std::string help = run({"script", "--help"}).out;
  // The help's example is the run of lines after the line holding "Example", up to the first empty
  // line. Each line is kept without its two-space indent.
  std::size_t at = help.find("\nExample");
  ASSERT_NE(at, std::string::npos) << help;
  std::string script;
  std::istringstream lines(help.substr(help.find('\n', at + 1) + 1));
  for (std::string line; std::getline(lines, line) && !line.empty();)
    if (line.starts_with("  ")) script += line.substr(2) + "\n";
  examples.push_back({"script --help", script, ""});
  ASSERT_GE(examples.size(), 2u);

  for (const Example& e : examples) {
    SCOPED_TRACE(e.where + ":\n" + e.script);
    std::string first;
    // Each example runs with eight seeds in a fresh data folder. All outputs must equal the first,
    // none may say "timed out", and the first must match any expected text.
    for (const char* seed : {"1", "2", "3", "4", "5", "6", "7", "8"}) {
      // Removing the folder makes every run start with no game.dat.
      fs::remove_all(dir / "fresh");
      Outcome r = run({"script", "--seed", seed, "--data-dir", (dir / "fresh").string()}, e.script);
      EXPECT_EQ(r.status, 0) << r.err;
      EXPECT_EQ(r.err, "");
      EXPECT_EQ(r.out.find("timed out"), std::string::npos) << "seed " << seed << ": " << r.out;
      if (first.empty()) first = r.out;
      EXPECT_EQ(r.out, first) << "seed " << seed;
    }
    if (!e.expected.empty()) {
      EXPECT_EQ(first, e.expected);
    }
  }
}

}  // namespace
}  // namespace plindle::test
