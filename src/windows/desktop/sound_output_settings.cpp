// OpenAL Soft's settings for the cues' output.
#include "windows/desktop/sound_output_settings.hpp"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>

namespace plindle {

namespace {

// The whole settings text given when no file of the player's speaks of allow-moves; the
// constructor writes it into the memory file.
constexpr std::string_view kOurs = "[pulse]\nallow-moves = true\n";

// The unsigned char cast keeps std::isspace defined for bytes above 127.
std::string_view trimmed(std::string_view s) {
  const auto space = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
  while (!s.empty() && space(s.front())) s.remove_prefix(1);
  while (!s.empty() && space(s.back())) s.remove_suffix(1);
  return s;
}

std::string lower(std::string_view s) {
  std::string out(s);
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

std::string env(const char* name) {
  const char* v = std::getenv(name);
  return v ? v : "";
}

// A missing or unreadable file counts as not setting allow-moves, so the search goes on to the
// next file.
bool file_sets_pulse_moves(const std::string& path) {
  std::ifstream in(path);
  if (!in) return false;
  std::ostringstream text;
  text << in.rdbuf();
  return sets_pulse_moves(text.str());
}

}  // namespace

// Only the key is compared, never its value. For example, "[Pulse]\nAllow-Moves = false" returns
// true, because section and key are lowercased and the player has spoken either way.
bool sets_pulse_moves(std::string_view text) {
  std::string section;
  while (!text.empty()) {
    // With no newline left, find gives npos and min clamps it to the size, so the last line is
    // taken whole.
    const std::size_t end = std::min(text.find('\n'), text.size());
    std::string_view line = text.substr(0, end);
    text.remove_prefix(std::min(end + 1, text.size()));
    line = trimmed(line.substr(0, line.find('#')));
    if (line.empty()) continue;
    if (line.front() == '[') {
      // With no ']', find gives npos and npos - 1 is huge, so substr takes the rest of the line.
      section = lower(trimmed(line.substr(1, line.find(']') - 1)));
      continue;
    }
    const std::size_t eq = line.find('=');
    if (eq == std::string_view::npos) continue;
    const std::string key = lower(trimmed(line.substr(0, eq)));
    if (section == "pulse" && key == "allow-moves") return true;
    if ((section.empty() || section == "general") && key == "pulse/allow-moves") return true;
  }
  return false;
}

std::vector<std::string> openal_settings_files() {
  std::vector<std::string> files{"/etc/openal/alsoft.conf"};
  // An empty XDG_CONFIG_DIRS falls back to /etc/xdg.
  std::string dirs = env("XDG_CONFIG_DIRS");
  if (dirs.empty()) dirs = "/etc/xdg";
  std::vector<std::string> system_dirs;
  std::istringstream split(dirs);
  for (std::string dir; std::getline(split, dir, ':');)
    if (!dir.empty()) system_dirs.push_back(dir);
  // The last listed is read first, so that the first listed wins.
  for (auto d = system_dirs.rbegin(); d != system_dirs.rend(); ++d)
    files.push_back(*d + "/alsoft.conf");
  const std::string home = env("HOME");
  if (!home.empty()) files.push_back(home + "/.alsoftrc");
  // XDG_CONFIG_HOME when set, otherwise HOME/.config; with neither set, no user alsoft.conf is
  // listed.
  if (const std::string config = env("XDG_CONFIG_HOME"); !config.empty())
    files.push_back(config + "/alsoft.conf");
  else if (!home.empty())
    files.push_back(home + "/.config/alsoft.conf");
  // Beside the program.
  char self[4096];
  // readlink writes no terminator, so its returned length is used. The text up to and including
  // the last '/' is the program's folder.
  if (const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1); n > 0) {
    std::string exe(self, static_cast<std::size_t>(n));
    files.push_back(exe.substr(0, exe.rfind('/') + 1) + "alsoft.conf");
  }
  return files;
}

SoundOutputSettings::SoundOutputSettings() {
  // ALSOFT_CONF already set is the player's own choice: fd_ stays -1, so given() is false and the
  // destructor leaves the variable alone.
  if (std::getenv("ALSOFT_CONF")) return;
  const std::vector<std::string> files = openal_settings_files();
  if (std::any_of(files.begin(), files.end(), file_sets_pulse_moves)) return;
  // A file of no name, read through its descriptor: nothing to install,
  // nothing left behind.
  fd_ = memfd_create("plindle-openal", MFD_CLOEXEC);
  if (fd_ < 0) return;
  // A short write closes the file and resets fd_, so ALSOFT_CONF is never pointed at partial
  // settings.
  if (write(fd_, kOurs.data(), kOurs.size()) != static_cast<ssize_t>(kOurs.size())) {
    close(fd_);
    fd_ = -1;
    return;
  }
  // The /proc/self/fd path lets the library open the nameless file by name; MFD_CLOEXEC keeps the
  // descriptor out of child programs.
  setenv("ALSOFT_CONF", ("/proc/self/fd/" + std::to_string(fd_)).c_str(), 1);
}

SoundOutputSettings::~SoundOutputSettings() {
  if (fd_ < 0) return;
  // Reached only when ours were given, so a variable the player set is never removed here.
  unsetenv("ALSOFT_CONF");
  close(fd_);
}

}  // namespace plindle
