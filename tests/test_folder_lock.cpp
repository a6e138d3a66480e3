// One data folder, one machine: the folder's lock.
#include <gtest/gtest.h>
#include <signal.h>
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

}  // namespace
}  // namespace plindle::test
