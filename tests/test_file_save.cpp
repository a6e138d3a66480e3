// A file saved whole or not at all: a failure at any step of a save leaves
// the old file as it was and nothing beside it; a save keeps the file's
// permission bits.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/file_save.hpp"

namespace plindle::test {
namespace {

namespace fs = std::filesystem;

enum class Step { none, create, write, sync, close, rename };

// The system's calls, but one step fails.
class FailingCalls : public FileCalls {
 public:
  explicit FailingCalls(Step failing) : failing_(failing) {}
  int create(char* t) override {
    return failing_ == Step::create ? fail(-1) : FileCalls::create(t);
  }
  long write(int fd, const char* d, std::size_t n) override {
    return failing_ == Step::write ? fail(-1) : FileCalls::write(fd, d, n);
  }
  int sync(int fd) override { return failing_ == Step::sync ? fail(-1) : FileCalls::sync(fd); }
  int close(int fd) override {
    const int r = FileCalls::close(fd);
    return failing_ == Step::close ? fail(-1) : r;
  }
  int rename(const char* a, const char* b) override {
    return failing_ == Step::rename ? fail(-1) : FileCalls::rename(a, b);
  }

 private:
  static int fail(int r) {
    errno = EIO;
    return r;
  }
  Step failing_;
};

std::string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(FileSave, AFailedStepLeavesTheOldFileWhole) {
  const fs::path dir =
      fs::temp_directory_path() / ("plindle-file-save-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const fs::path file = dir / "picture.png";
  for (Step step : {Step::create, Step::write, Step::sync, Step::close, Step::rename}) {
    SCOPED_TRACE(static_cast<int>(step));
    std::ofstream(file, std::ios::binary) << "old";
    FailingCalls calls(step);
    std::string error;
    EXPECT_FALSE(replace_file(file, "new and longer", error, 0644, calls));
    EXPECT_NE(error.find("Input/output error"), std::string::npos) << error;
    EXPECT_EQ(slurp(file), "old");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1)
        << "nothing left beside it";
  }
  // Saved, it keeps the old file's permission bits; a new file gets the mode asked.
  ::chmod(file.c_str(), 0600);
  std::string error;
  ASSERT_TRUE(replace_file(file, "new", error)) << error;
  EXPECT_EQ(slurp(file), "new");
  EXPECT_EQ(fs::status(file).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);
  ASSERT_TRUE(replace_file(dir / "fresh.csv", "a,b\n", error, 0640)) << error;
  EXPECT_EQ(fs::status(dir / "fresh.csv").permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  fs::remove_all(dir);
}

}  // namespace
}  // namespace plindle::test
