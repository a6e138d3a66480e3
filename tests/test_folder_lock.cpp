// One data folder, one machine: the folder's lock.
#include <grp.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/folder_lock.hpp"

namespace plindle::test {
namespace {

namespace fs = std::filesystem;

class Lock : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() /
          ("plindle-lock-" + std::to_string(::getpid()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  fs::path dir;
};

TEST_F(Lock, TheFirstProgramHoldsTheFolderUntilItLetsGo) {
  const std::string me = "plindle (process " + std::to_string(::getpid()) + ")";
  {
    FolderLock first;
    ASSERT_EQ(first.take(dir / "data", "plindle"), FolderLock::Outcome::taken) << first.error();
    EXPECT_TRUE(first.held());
    FolderLock second;
    EXPECT_EQ(second.take(dir / "data", "plindle-cli script"), FolderLock::Outcome::busy);
    EXPECT_FALSE(second.held());
    EXPECT_EQ(second.holder(), me);
    // Another folder is another machine.
    FolderLock other;
    EXPECT_EQ(other.take(dir / "other", "plindle"), FolderLock::Outcome::taken);
    // A lock moved keeps the folder held.
    FolderLock moved = std::move(first);
    EXPECT_EQ(second.take(dir / "data", "plindle-cli script"), FolderLock::Outcome::busy);
  }
  FolderLock after;
  EXPECT_EQ(after.take(dir / "data", "plindle-cli script"), FolderLock::Outcome::taken);
}

// A program killed while it holds the folder leaves it free: the system lets
// go of the lock, whatever the lock file still says.
TEST_F(Lock, AProgramThatDiesLeavesTheFolderFree) {
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    FolderLock lock;
    bool taken = lock.take(dir, "plindle") == FolderLock::Outcome::taken;
    (void)!::write(ready[1], taken ? "t" : "f", 1);
    for (;;) ::pause();
  }
  ::close(ready[1]);
  char c = 0;
  ASSERT_EQ(::read(ready[0], &c, 1), 1);
  ::close(ready[0]);
  ASSERT_EQ(c, 't');
  FolderLock mine;
  EXPECT_EQ(mine.take(dir, "plindle-cli script"), FolderLock::Outcome::busy);
  EXPECT_EQ(mine.holder(), "plindle (process " + std::to_string(child) + ")");
  ::kill(child, SIGKILL);
  ::waitpid(child, nullptr, 0);
  EXPECT_EQ(mine.take(dir, "plindle-cli script"), FolderLock::Outcome::taken);
}

TEST_F(Lock, AFolderThatCannotBeOneIsAnError) {
  std::ofstream(dir / "file") << "x";
  for (const fs::path& folder : {dir / "file", dir / "file" / "sub"}) {
    SCOPED_TRACE(folder);
    FolderLock lock;
    EXPECT_EQ(lock.take(folder, "plindle"), FolderLock::Outcome::failed);
    EXPECT_NE(lock.error().find("Not a directory"), std::string::npos) << lock.error();
    EXPECT_FALSE(lock.held());
  }
  // What the lock file says is shown on a terminal: printable characters only.
  std::ofstream(dir / FolderLock::kFileName) << "\x1b]0;owned\x07 plindle\nmore";
  FolderLock held;
  ASSERT_EQ(held.take(dir, "x"), FolderLock::Outcome::taken);
  std::ofstream(dir / FolderLock::kFileName) << "\x1b]0;owned\x07 plindle\nmore";
  FolderLock second;
  EXPECT_EQ(second.take(dir, "y"), FolderLock::Outcome::busy);
  EXPECT_EQ(second.holder(), "]0;owned plindle");
}

// take() by a user who is not root and does not own the folder: nobody
// (65534) in a child when the test runs as root, else this process as it is.
FolderLock::Outcome take_as_another_user(const fs::path& folder, std::string* error) {
  if (::geteuid() != 0) {
    FolderLock lock;
    auto outcome = lock.take(folder, "plindle-cli script");
    *error = lock.error();
    return outcome;
  }
  int report[2];
  EXPECT_EQ(::pipe(report), 0);
  pid_t child = ::fork();
  if (child == 0) {
    ::close(report[0]);
    char result = 'x';
    if (::setgroups(0, nullptr) == 0 && ::setgid(65534) == 0 && ::setuid(65534) == 0) {
      FolderLock lock;
      result = "tbf"[static_cast<int>(lock.take(folder, "plindle-cli script"))];
      (void)!::write(report[1], &result, 1);
      (void)!::write(report[1], lock.error().data(), lock.error().size());
    } else {
      (void)!::write(report[1], &result, 1);
    }
    ::_exit(0);
  }
  ::close(report[1]);
  std::string got;
  char buf[256];
  for (ssize_t n; (n = ::read(report[0], buf, sizeof buf)) > 0;) got.append(buf, buf + n);
  ::close(report[0]);
  ::waitpid(child, nullptr, 0);
  EXPECT_FALSE(got.empty() || got[0] == 'x') << "the child could not become nobody";
  *error = got.empty() ? "" : got.substr(1);
  return got.starts_with("t")   ? FolderLock::Outcome::taken
         : got.starts_with("b") ? FolderLock::Outcome::busy
                                : FolderLock::Outcome::failed;
}

// Nothing done to the file that names the holder lets a second program in
// while the first plays: the lock is the folder's own.
TEST_F(Lock, NoChangeToTheLockFileLetsASecondProgramIn) {
  struct Case {
    const char* what;
    void (*change)(const fs::path& data);
    bool another_user;  // the second program is another user's (root reads anything)
  };
  const Case cases[] = {
      {"removed", [](const fs::path& d) { fs::remove(d / FolderLock::kFileName); }, false},
      {"replaced by a folder",
       [](const fs::path& d) {
         fs::remove(d / FolderLock::kFileName);
         fs::create_directories(d / FolderLock::kFileName);
       },
       false},
      {"replaced by a link",
       [](const fs::path& d) {
         fs::remove(d / FolderLock::kFileName);
         std::ofstream(d.parent_path() / "elsewhere") << "x";
         fs::create_symlink(d.parent_path() / "elsewhere", d / FolderLock::kFileName);
       },
       false},
      {"made unreadable",
       [](const fs::path& d) { fs::permissions(d / FolderLock::kFileName, fs::perms::none); },
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path data = dir / "data";
    FolderLock first;
    ASSERT_EQ(first.take(data, "plindle"), FolderLock::Outcome::taken) << first.error();
    c.change(data);
    std::string error;
    if (c.another_user) {
      EXPECT_EQ(take_as_another_user(data, &error), FolderLock::Outcome::busy) << error;
    } else {
      FolderLock second;
      EXPECT_EQ(second.take(data, "plindle-cli script"), FolderLock::Outcome::busy)
          << second.error();
      EXPECT_EQ(second.holder(), "another program");
    }
  }
}

// A folder that cannot be opened to be locked is refused, never played
// under some other lock.
TEST_F(Lock, AFolderThatCannotBeReadIsRefused) {
  fs::create_directories(dir / "data");
  fs::permissions(dir / "data", fs::perms::owner_write | fs::perms::owner_exec |
                                    fs::perms::group_write | fs::perms::group_exec |
                                    fs::perms::others_write | fs::perms::others_exec);
  std::string error;
  EXPECT_EQ(take_as_another_user(dir / "data", &error), FolderLock::Outcome::failed);
  EXPECT_NE(
      error.find("cannot lock the data folder " + (dir / "data").string() + ": Permission denied"),
      std::string::npos)
      << error;
  fs::permissions(dir / "data", fs::perms::owner_all);
}

// The lock knows when its folder's path names another folder, or none.
TEST_F(Lock, StillHeldWhileThePathNamesTheFolderItHolds) {
  FolderLock none;
  EXPECT_FALSE(none.still_held());
  FolderLock lock;
  ASSERT_EQ(lock.take(dir / "data", "plindle"), FolderLock::Outcome::taken) << lock.error();
  EXPECT_TRUE(lock.still_held());
  fs::rename(dir / "data", dir / "away");
  EXPECT_FALSE(lock.still_held()) << "renamed away";
  fs::create_directories(dir / "data");
  EXPECT_FALSE(lock.still_held()) << "a new folder at the path";
  fs::remove(dir / "data");
  fs::create_directory_symlink(dir / "away", dir / "data");
  EXPECT_TRUE(lock.still_held()) << "a link to the folder it holds";
  fs::remove(dir / "data");
  fs::rename(dir / "away", dir / "data");
  EXPECT_TRUE(lock.still_held()) << "back in place";
  FolderLock moved = std::move(lock);
  EXPECT_TRUE(moved.still_held());
  fs::remove_all(dir / "data");
  EXPECT_FALSE(moved.still_held()) << "removed";
}

}  // namespace
}  // namespace plindle::test
