// The About window's System Info button: where the system-information tool
// is found in the registry, behind a small interface so that a platform
// without a registry simply has none.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace plindle {

// String values under the local-machine root of a registry.
class Registry {
 public:
  virtual ~Registry() = default;
  // The string value `name` of `key`, without its terminating zero; nothing
  // when the key cannot be opened or the value cannot be read.
  virtual std::optional<std::string> read_string(std::string_view key, std::string_view name) = 0;
};

// A platform without a registry: every value is missing.
class NoRegistry : public Registry {
 public:
  std::optional<std::string> read_string(std::string_view, std::string_view) override {
    return std::nullopt;
  }
};

inline constexpr std::string_view kSystemInfoUnavailable =
    "System Information Is Unavailable At This Time";

// The program to start for System Info, or nothing when there is none: the
// MSINFO key's PATH value, else MSINFO32.EXE in the folder named by the
// Shared Tools Location key, if that file exists.
std::optional<std::string> system_info_program(
    Registry& registry, const std::function<bool(const std::string&)>& file_exists);

}  // namespace plindle
