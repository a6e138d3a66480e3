// Program and data folders.
#include "platform/paths.hpp"

#include <unistd.h>

#include <cstdlib>
#include <system_error>

namespace plindle {

std::filesystem::path program_dir() {
  std::error_code ec;
  auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return std::filesystem::current_path(ec);
  return exe.parent_path();
}

std::filesystem::path default_data_dir() {
  auto dir = program_dir();
  if (!dir.empty() && ::access(dir.c_str(), W_OK) == 0) return dir;
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/')
    return std::filesystem::path(xdg) / "plindle";
  if (const char* home = std::getenv("HOME"); home && *home)
    return std::filesystem::path(home) / ".local" / "share" / "plindle";
  return dir;
}

}  // namespace plindle
