// game.dat under faults: every step of a save failing in turn, saves killed
// at random moments, a game.dat that cannot be opened, and a file that did
// not read whole kept beside the new one instead of lost.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <vector>

#include "machine/saved_file.hpp"
#include "rig.hpp"

namespace plindle::test {
namespace {

namespace fs = std::filesystem;

enum class Step {
  open_for_reading,
  status,
  read,
  create,
  set_mode,
  set_owner,
  write,
  sync,
  close,
  link,
  rename,
  unlink
};

const char* step_name(Step s) {
  constexpr const char* kNames[] = {"open",  "fstat", "read",  "create", "chmod",  "chown",
                                    "write", "sync",  "close", "link",   "rename", "unlink"};
  return kNames[static_cast<int>(s)];
}

// The system's calls, writing at most `chunk` bytes a call (so that a save
// makes many writes), recording each step and failing the one numbered
// `fail_at` (counting from 0) with `error`.
class FaultyCalls : public FileCalls {
 public:
  std::vector<Step> steps;
  int fail_at = -1;
  int error = EIO;
  std::size_t chunk = 8;

  int open_for_reading(const char* path) override {
    if (failing(Step::open_for_reading)) return -1;
    return system_file_calls().open_for_reading(path);
  }
  int status(int fd, struct ::stat* st) override {
    if (failing(Step::status)) return -1;
    return system_file_calls().status(fd, st);
  }
  long read(int fd, char* data, std::size_t size) override {
    if (failing(Step::read)) return -1;
    return system_file_calls().read(fd, data, std::min(size, chunk));
  }
  int create(char* name_template) override {
    if (failing(Step::create)) return -1;
    return system_file_calls().create(name_template);
  }
  int set_mode(int fd, unsigned mode) override {
    if (failing(Step::set_mode)) return -1;
    return system_file_calls().set_mode(fd, mode);
  }
  int set_owner(int fd, unsigned user, unsigned group) override {
    if (failing(Step::set_owner)) return -1;
    return system_file_calls().set_owner(fd, user, group);
  }
  long write(int fd, const char* data, std::size_t size) override {
    if (failing(Step::write)) return -1;
    return system_file_calls().write(fd, data, std::min(size, chunk));
  }
  int sync(int fd) override {
    if (failing(Step::sync)) return -1;
    return system_file_calls().sync(fd);
  }
  int close(int fd) override {
    // A close that fails has still released the descriptor.
    bool fail = failing(Step::close);
    int r = system_file_calls().close(fd);
    if (fail) errno = error;
    return fail ? -1 : r;
  }
  int link(const char* from, const char* to) override {
    if (failing(Step::link)) return -1;
    return system_file_calls().link(from, to);
  }
  int rename(const char* from, const char* to) override {
    if (failing(Step::rename)) return -1;
    return system_file_calls().rename(from, to);
  }
  int unlink(const char* path) override {
    if (failing(Step::unlink)) return -1;
    return system_file_calls().unlink(path);
  }

 private:
  bool failing(Step s) {
    steps.push_back(s);
    if (static_cast<int>(steps.size()) - 1 != fail_at) return false;
    errno = error;
    return true;
  }
};

class FileFaults : public ::testing::Test {
 public:
  void SetUp() override {
    dir = fs::temp_directory_path() /
          ("plindle-faults-" + std::to_string(::getpid()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  fs::path file() const { return dir / "game.dat"; }
  std::string contents(const fs::path& p) const {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  void put(const std::string& text) const { std::ofstream(file(), std::ios::binary) << text; }
  // Everything in the folder but game.dat.
  std::vector<std::string> others() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir))
      if (e.path().filename() != "game.dat") names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  fs::path dir;
};

// A machine started from the folder's game.dat, as a front end starts it.
struct Started : CueSink, Dialogs {
  explicit Started(MachineFile& file) {
    StartOptions o;
    o.file = &file;
    o.seed = 1;
    o.dialogs = this;
    start_machine(m, o);
  }
  void play(Cue) override {}
  void warning(std::string_view t) override { messages.emplace_back(t); }
  bool question(std::string_view t, std::string_view) override {
    messages.emplace_back(t);
    return false;
  }
  void message(std::string_view t) override { messages.emplace_back(t); }
  Machine m;
  std::vector<std::string> messages;
};

// Books whose values tie together, each within the file's seven digits.
void set_books(Machine& m, float v) {
  m.money_in = v;
  m.money_out = v + 0.5f;
  m.hopper = -v;
  m.drift = 2 * v;
}

// The books set_books wrote, read back whole, or -1.
float books_of(std::string_view data) {
  Machine m;
  if (!read_saved_values(data, m)) return -1;
  if (m.money_out != m.money_in + 0.5f || m.hopper != -m.money_in || m.drift != 2 * m.money_in)
    return -1;
  return m.money_in;
}

TEST_F(FileFaults, EachStepOfASaveFailingLeavesTheOldFileWholeAndSaysWhy) {
  {
    SavedFile f(dir);
    Machine m;
    set_books(m, 100);
    std::string error;
    ASSERT_TRUE(f.write(m, error)) << error;
  }
  const std::string old = contents(file());
  // Root saving a player's file gives the new one the player's owner: one
  // more step that can fail.
  const bool root = ::geteuid() == 0;
  if (root) {
    ASSERT_EQ(::chown(file().c_str(), 65534, 65534), 0);
  }

  // The steps of one save, with its writes in small pieces.
  FaultyCalls clean;
  {
    SavedFile f(dir, clean);
    Started s(f);
    clean.steps.clear();
    set_books(s.m, 100);
    std::string error;
    ASSERT_TRUE(f.write(s.m, error)) << error;
  }
  const std::vector<Step> save = clean.steps;
  ASSERT_GE(std::count(save.begin(), save.end(), Step::write), 6);
  ASSERT_EQ(std::count(save.begin(), save.end(), Step::set_owner), root ? 1 : 0);
  ASSERT_EQ(contents(file()), old);

  for (std::size_t i = 0; i < save.size(); ++i) {
    SCOPED_TRACE(std::string("failing ") + step_name(save[i]) + " (call " + std::to_string(i + 1) +
                 " of the save)");
    for (int error : {EIO, ENOSPC}) {
      FaultyCalls calls;
      SavedFile f(dir, calls);
      Started s(f);
      EXPECT_EQ(s.m.money_in, 100);
      calls.fail_at = static_cast<int>(calls.steps.size() + i);
      calls.error = error;
      set_books(s.m, 200);
      s.m.choose(MenuId::exgam);
      EXPECT_TRUE(s.m.ended);
      ASSERT_EQ(s.messages.size(), 1u);
      EXPECT_NE(s.messages[0].find(std::strerror(error)), std::string::npos) << s.messages[0];
      EXPECT_EQ(contents(file()), old);
      struct stat st {};
      ASSERT_EQ(::stat(file().c_str(), &st), 0);
      EXPECT_EQ(st.st_uid, root ? 65534u : ::geteuid()) << "the old file, as it was";
      EXPECT_EQ(others(), std::vector<std::string>{});
      // The next start-up loads the old books.
      SavedFile again(dir);
      Started next(again);
      EXPECT_EQ(next.m.money_in, 100);
      EXPECT_TRUE(next.m.is_checked(MenuId::soundoff));
    }
  }
}

// A child saves in a loop, each save with books of its own; once its first
// save is in, it is killed at a random moment of the saves that follow.
// game.dat always reads whole, to books a save wrote, never older than those
// of the round's first save.
TEST_F(FileFaults, KilledInTheMiddleOfSavesTheFileReadsOldOrNewNeverDamaged) {
  std::mt19937 rng(15);
  float last = 0;
  int changed = 0, stray = 0;
  constexpr int kKills = 150;
  for (int round = 1; round <= kKills; ++round) {
    int saved[2];
    ASSERT_EQ(::pipe(saved), 0);
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      SavedFile f(dir);
      Machine m;
      std::string error;
      for (int i = 0;; ++i) {
        set_books(m, static_cast<float>(round * 1000 + i % 1000));
        if (!f.write(m, error)) ::_exit(3);
        if (i == 0) (void)!::write(saved[1], "s", 1);  // the first save of the round is in
      }
    }
    ::close(saved[1]);
    char byte = 0;
    ASSERT_EQ(::read(saved[0], &byte, 1), 1);
    ::close(saved[0]);
    // A moment within the next few saves.
    ::usleep(static_cast<useconds_t>(rng() % 5000));
    ::kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the saving child stopped by itself: " << status;
    float books = books_of(contents(file()));
    ASSERT_GT(books, 0) << "damaged after kill " << round << ":\n" << contents(file());
    EXPECT_GE(books, round * 1000.0f) << "older books after kill " << round;
    changed += books != last;
    last = books;
    // A save killed before its rename leaves its temporary file; it is no
    // hindrance to the next one.
    for (const std::string& name : others()) {
      ++stray;
      fs::remove(dir / name);
    }
  }
  EXPECT_EQ(changed, kKills);
  RecordProperty("stray_temporary_files", stray);
}

// Whatever stands at game.dat that cannot be opened as a file, the machine
// starts fresh, in a child that an alarm would end if start-up hung.
TEST_F(FileFaults, AGameDatThatCannotBeOpenedGivesTheFreshMachine) {
  struct Case {
    const char* what;
    void (*make)(const fs::path& dir);
    bool refuse_open = false;  // the open itself fails with EACCES
  };
  const Case cases[] = {
      {"a folder", [](const fs::path& d) { fs::create_directories(d / "game.dat" / "x"); }},
      {"a named pipe",
       [](const fs::path& d) { ASSERT_EQ(::mkfifo((d / "game.dat").c_str(), 0644), 0); }},
      {"a device", [](const fs::path& d) { fs::create_symlink("/dev/zero", d / "game.dat"); }},
      {"a loop of links",
       [](const fs::path& d) { fs::create_symlink(d / "game.dat", d / "game.dat"); }},
      {"a dangling link",
       [](const fs::path& d) { fs::create_symlink(d / "gone", d / "game.dat"); }},
      {"a folder that is a file", [](const fs::path& d) { std::ofstream(d / "folder") << "x"; }},
      {"no permission", [](const fs::path& d) { std::ofstream(d / "game.dat") << "100\r\n80\r\n"; },
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(dir);
    fs::create_directories(dir);
    c.make(dir);
    fs::path folder = std::string_view(c.what) == "a folder that is a file" ? dir / "folder" : dir;
    int report[2];
    ASSERT_EQ(::pipe(report), 0);
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::alarm(20);
      FaultyCalls calls;
      if (c.refuse_open) {
        calls.fail_at = 0;
        calls.error = EACCES;
      }
      SavedFile f(folder, calls);
      Started s(f);
      bool fresh = s.m.credits == 20 && s.m.money_in == 0 && s.m.sound == Word::unset &&
                   s.m.display().text.empty() && !s.m.is_checked(MenuId::soundoff);
      s.m.choose(MenuId::exgam);
      std::string out = std::string(fresh ? "fresh" : "not fresh") +
                        (s.messages.empty() ? ", saved" : ", " + s.messages[0]);
      (void)!::write(report[1], out.data(), out.size());
      ::_exit(0);
    }
    ::close(report[1]);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    char buf[512];
    ssize_t n = ::read(report[0], buf, sizeof buf);
    ::close(report[0]);
    std::string out(buf, n > 0 ? static_cast<std::size_t>(n) : 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << "start-up or Exit crashed or hung: status " << status;
    EXPECT_TRUE(out.starts_with("fresh")) << out;
    if (std::string_view(c.what) == "no permission") {
      // Not read is not lost: the file is kept before the save replaces it.
      EXPECT_EQ(out, "fresh, saved");
      EXPECT_EQ(contents(dir / "game.dat.unreadable"), "100\r\n80\r\n");
    }
  }
}

TEST_F(FileFaults, AFileThatDidNotReadWholeIsKeptBesideTheNewOne) {
  const std::string damaged =
      "250\r\n180\r\n5\r\n12O\r\n3\r\n2\r\n1\r\n0\r\n\r\n3\r\n3\r\n3\r\n1\r\n\"on\"\r\n\"yes\"\r\n"
      "1\r\n";
  put(damaged);
  auto exit_from_folder = [&](std::string* note) {
    SavedFile f(dir);
    Started s(f);
    s.m.money_in += 0.25f;
    ::testing::internal::CaptureStderr();
    s.m.choose(MenuId::exgam);
    *note = ::testing::internal::GetCapturedStderr();
    EXPECT_TRUE(s.messages.empty()) << s.messages[0];
    return s.m.money_out;
  };
  std::string note;
  // Read up to the damage: Money Out came before it and carries on.
  EXPECT_EQ(exit_from_folder(&note), 180);
  EXPECT_EQ(contents(dir / "game.dat.unreadable"), damaged);
  EXPECT_NE(note.find("kept as " + (dir / "game.dat.unreadable").string()), std::string::npos)
      << note;
  EXPECT_TRUE(contents(file()).starts_with("250.25\r\n180\r\n"));

  // The new file reads whole: nothing more is kept.
  exit_from_folder(&note);
  EXPECT_EQ(note, "");
  EXPECT_EQ(others(), std::vector<std::string>{"game.dat.unreadable"});

  // Damaged again: kept under a new name; the earlier one is untouched.
  put("1\r\n2\r\nthree\r\n");
  exit_from_folder(&note);
  EXPECT_EQ(contents(dir / "game.dat.unreadable"), damaged);
  EXPECT_EQ(contents(dir / "game.dat.unreadable.1"), "1\r\n2\r\nthree\r\n");
  EXPECT_NE(note.find("game.dat.unreadable.1"), std::string::npos) << note;
}

TEST_F(FileFaults, NothingIsKeptWithoutBooksToLose) {
  struct Case {
    const char* what;
    void (*make)(FileFaults&);
  };
  const Case cases[] = {
      {"missing", [](FileFaults&) {}},
      {"empty", [](FileFaults& t) { t.put(""); }},
      // Another program saved a whole file after this one started.
      {"replaced since start-up", [](FileFaults& t) { t.put("1\r\n2\r\nthree\r\n"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(dir);
    fs::create_directories(dir);
    c.make(*this);
    SavedFile f(dir);
    Started s(f);
    if (std::string_view(c.what) == "replaced since start-up") {
      Machine other;
      SavedFile g(dir);
      std::string error;
      ASSERT_TRUE(g.write(other, error)) << error;
    }
    s.m.choose(MenuId::exgam);
    EXPECT_TRUE(s.messages.empty()) << s.messages[0];
    EXPECT_EQ(others(), std::vector<std::string>{});
    EXPECT_TRUE(f.kept().empty());
  }
}

TEST_F(FileFaults, AnUnreadableFileThatCannotBeKeptIsNotReplaced) {
  const std::string damaged = "1\r\n2\r\nthree\r\n";
  put(damaged);
  FaultyCalls calls;
  SavedFile f(dir, calls);
  Started s(f);
  // The save's steps before the link: create, chmod, one write, sync, close.
  calls.chunk = 1 << 20;
  calls.fail_at = static_cast<int>(calls.steps.size()) + 5;
  calls.error = EPERM;
  s.m.choose(MenuId::exgam);
  ASSERT_EQ(s.messages.size(), 1u);
  EXPECT_NE(s.messages[0].find("cannot keep the unreadable"), std::string::npos) << s.messages[0];
  EXPECT_NE(s.messages[0].find(std::strerror(EPERM)), std::string::npos) << s.messages[0];
  // The link failed; all that followed was removing the save's own temporary file.
  EXPECT_EQ(calls.steps[static_cast<std::size_t>(calls.fail_at)], Step::link);
  EXPECT_EQ(calls.steps.back(), Step::unlink);
  EXPECT_EQ(contents(file()), damaged);
  EXPECT_EQ(others(), std::vector<std::string>{});
}

// Each step of a read failing in turn: the machine starts fresh, and the file,
// which may hold books, is kept beside the new one at the first save.
TEST_F(FileFaults, EachStepOfAReadFailingKeepsTheFileAside) {
  const std::string books =
      "250\r\n180\r\n5\r\n120\r\n3\r\n2\r\n1\r\n0\r\n\r\n3\r\n3\r\n3\r\n1\r\n\"on\"\r\n\"yes\"\r\n1"
      "\r\n";
  for (Step step : {Step::open_for_reading, Step::status, Step::read}) {
    SCOPED_TRACE(step_name(step));
    fs::remove_all(dir);
    fs::create_directories(dir);
    put(books);
    FaultyCalls calls;
    calls.error = EIO;
    // The first call of that kind fails; the read goes in small pieces, so a
    // failing read comes after some bytes were read.
    calls.fail_at = step == Step::open_for_reading ? 0 : step == Step::status ? 1 : 3;
    SavedFile f(dir, calls);
    Started s(f);
    ASSERT_GT(calls.steps.size(), static_cast<std::size_t>(calls.fail_at));
    EXPECT_EQ(calls.steps[static_cast<std::size_t>(calls.fail_at)], step);
    EXPECT_EQ(s.m.money_in, 0) << "read as far as the failure";
    EXPECT_EQ(s.m.sound, Word::unset);
    ::testing::internal::CaptureStderr();
    s.m.choose(MenuId::exgam);
    ::testing::internal::GetCapturedStderr();
    EXPECT_TRUE(s.messages.empty()) << s.messages[0];
    EXPECT_EQ(contents(dir / "game.dat.unreadable"), books);
  }
}

}  // namespace
}  // namespace plindle::test
