// System Info: where the system-information tool is found in the registry.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "platform/system_info.hpp"

namespace plindle {
namespace {

// Values are stored under key and name joined by "|". That is how kMsinfo and kLocation are
// written, so each case's map entries can be looked up directly.
class FakeRegistry : public Registry {
 public:
  std::optional<std::string> read_string(std::string_view key, std::string_view name) override {
    auto it = values.find(std::string(key) + "|" + std::string(name));
    // An absent entry reads as std::nullopt, as a registry without that value would.
    if (it == values.end()) return std::nullopt;
    return it->second;
  }
  std::map<std::string, std::string> values;
};

constexpr const char* kMsinfo = "SOFTWARE\\Microsoft\\Shared Tools\\MSINFO|PATH";
constexpr const char* kLocation = "SOFTWARE\\Microsoft\\Shared Tools Location|MSINFO";

// A PATH value is returned as it stands, and its file is not checked; the first case's file set
// does not contain it. The location key's folder plus "\\MSINFO32.EXE" counts only when that file
// exists.
TEST(SystemInfo, FindsTheToolAsTheRegistrySays) {
  struct Case {
    const char* what;
    std::map<std::string, std::string> values;
    std::set<std::string> files;
    std::optional<std::string> program;
  };
  const Case cases[] = {
      {"the PATH value wins even when the second key names another folder",
       {{kMsinfo, "C:\\Tools\\msinfo.exe"}, {kLocation, "D:\\Other"}},
       {"D:\\Other\\MSINFO32.EXE"},
       "C:\\Tools\\msinfo.exe"},
      {"only the second key, and the file is there",
       {{kLocation, "C:\\Shared"}},
       {"C:\\Shared\\MSINFO32.EXE"},
       "C:\\Shared\\MSINFO32.EXE"},
      {"only the second key, no MSINFO32.EXE in its folder", {{kLocation, "C:\\Shared"}}, {}, {}},
      {"no registry values at all", {}, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FakeRegistry registry;
    registry.values = c.values;
    auto exists = [&](const std::string& path) { return c.files.count(path) > 0; };
    EXPECT_EQ(system_info_program(registry, exists), c.program);
  }
  // Even with a file check that accepts every path, a registry that has nothing gives no program.
  // So the file check alone never produces a result.
  NoRegistry none;
  EXPECT_EQ(system_info_program(none, [](const std::string&) { return true; }), std::nullopt);
}

}  // namespace
}  // namespace plindle
