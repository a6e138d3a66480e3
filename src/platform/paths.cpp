// Program and data folders.
#include "platform/paths.hpp"

#include <unistd.h>

#include <cstdlib>
#include <system_error>

// The installed data folder relative to the installed programs' folder, from
// the build's install directories ("../share/plindle").
#ifndef PLINDLE_DATA_FROM_BIN
#define PLINDLE_DATA_FROM_BIN "../share/plindle"
#endif

namespace plindle {

std::filesystem::path program_dir() {
  std::error_code ec;
  auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return std::filesystem::current_path(ec);
  return exe.parent_path();
}

std::filesystem::path installed_data_dir() {
  return (program_dir() / PLINDLE_DATA_FROM_BIN).lexically_normal();
}

std::filesystem::path default_data_dir() {
  auto dir = program_dir();
  std::error_code ec;
  if (!dir.empty() && ::access(dir.c_str(), W_OK) == 0 &&
      !std::filesystem::is_directory(installed_data_dir(), ec))
    return dir;
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/')
    return std::filesystem::path(xdg) / "plindle";
  if (const char* home = std::getenv("HOME"); home && *home)
    return std::filesystem::path(home) / ".local" / "share" / "plindle";
  return dir;
}

}  // namespace plindle
