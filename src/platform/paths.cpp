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

std::filesystem::path data_dir_for(const std::filesystem::path& program_folder, bool installed,
                                   bool writable, std::string* why) {
  if (!installed && !program_folder.empty() && writable) return program_folder;
  // Relative paths would move with the working folder: the XDG rules ignore them.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/')
    return std::filesystem::path(xdg) / "plindle";
  const char* home = std::getenv("HOME");
  if (home && *home == '/') return std::filesystem::path(home) / ".local" / "share" / "plindle";
  if (!installed) return program_folder;
  if (why) {
    *why = std::string("no data folder: HOME is ") +
           (!home    ? "not set"
            : !*home ? "empty"
                     : "not an absolute path") +
           "; set HOME or XDG_DATA_HOME, or give --data-dir";
  }
  return {};
}

std::filesystem::path default_data_dir(std::string* why) {
  auto dir = program_dir();
  std::error_code ec;
  return data_dir_for(dir, std::filesystem::is_directory(installed_data_dir(), ec),
                      !dir.empty() && ::access(dir.c_str(), W_OK) == 0, why);
}

}  // namespace plindle
