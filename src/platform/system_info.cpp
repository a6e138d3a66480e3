// Finding the system-information tool.
#include "platform/system_info.hpp"

namespace plindle {

std::optional<std::string> system_info_program(
    Registry& registry, const std::function<bool(const std::string&)>& file_exists) {
  // A PATH value is returned as read, with no check that the file exists; only the folder fallback
  // is checked.
  if (auto path = registry.read_string("SOFTWARE\\Microsoft\\Shared Tools\\MSINFO", "PATH"))
    return path;
  if (auto folder = registry.read_string("SOFTWARE\\Microsoft\\Shared Tools Location", "MSINFO")) {
    std::string program = *folder + "\\MSINFO32.EXE";
    if (file_exists(program)) return program;
  }
  // This is also reached when the folder value exists but the file does not.
  return std::nullopt;
}

}  // namespace plindle
