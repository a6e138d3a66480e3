// Where game.dat goes: a build's own folder, the player's data folder, or
// none for an installed copy without a home.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "platform/paths.hpp"

namespace plindle::test {
namespace {

namespace fs = std::filesystem;

// Sets (or, with nothing, unsets) an environment variable for one scope.
class Environment {
 public:
  // The current value is saved before it is changed, and the destructor puts it back or unsets it.
  // Copying is deleted so that the restore happens once.
  Environment(const char* name, std::optional<std::string> value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value)
      ::setenv(name, value->c_str(), 1);
    else
      ::unsetenv(name);
  }
  ~Environment() {
    if (old_)
      ::setenv(name_, old_->c_str(), 1);
    else
      ::unsetenv(name_);
  }
  Environment(const Environment&) = delete;
  Environment& operator=(const Environment&) = delete;

 private:
  const char* name_;
  std::optional<std::string> old_;
};

// An installed copy uses an absolute XDG_DATA_HOME, or else HOME/.local/share/plindle. With no
// HOME, an empty one or a relative one, it gives an empty path and a reason. A build uses its
// program folder when writable. When read-only, it uses the home data folder if HOME is set, and
// falls back to the program folder without one.
TEST(DataFolder, AnInstalledCopyNeverFallsBackToItsProgramsFolder) {
  const fs::path program = "/usr/games";
  const std::nullopt_t unset = std::nullopt;
  struct Case {
    const char* what;
    bool installed, writable;
    std::optional<std::string> xdg, home;
    fs::path folder;  // empty: none
    std::string why;
  };
  const Case cases[] = {
      {"installed, a home", true, true, unset, "/home/p", "/home/p/.local/share/plindle", ""},
      {"installed, XDG_DATA_HOME", true, false, "/data", "/home/p", "/data/plindle", ""},
      {"installed, a relative XDG_DATA_HOME", true, false, "rel", "/home/p",
       "/home/p/.local/share/plindle", ""},
      {"installed, no HOME", true, true, unset, unset, "",
       "no data folder: HOME is not set; set HOME or XDG_DATA_HOME, or give --data-dir"},
      {"installed, an empty HOME", true, true, "", "", "",
       "no data folder: HOME is empty; set HOME or XDG_DATA_HOME, or give --data-dir"},
      {"installed, a relative HOME", true, false, "rel", "home", "",
       "no data folder: HOME is not an absolute path; set HOME or XDG_DATA_HOME, or give "
       "--data-dir"},
      {"a build, writable, a home", false, true, unset, "/home/p", program, ""},
      {"a build, writable, no home", false, true, unset, unset, program, ""},
      {"a build, read-only, a home", false, false, unset, "/home/p", "/home/p/.local/share/plindle",
       ""},
      {"a build, read-only, no home", false, false, unset, unset, program, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Environment xdg("XDG_DATA_HOME", c.xdg), home("HOME", c.home);
    // A marker that shows why is written only when no folder is found.
    std::string why = "(untouched)";
    EXPECT_EQ(data_dir_for(program, c.installed, c.writable, &why), c.folder);
    EXPECT_EQ(why, c.why.empty() ? "(untouched)" : c.why);
  }
}

}  // namespace
}  // namespace plindle::test
