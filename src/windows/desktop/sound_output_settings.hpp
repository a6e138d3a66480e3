// OpenAL Soft's settings for the cues' output. OpenAL Soft 1.19 pins its
// PulseAudio stream to the output it opened on (its `allow-moves` setting,
// off by default), so the cues stayed on the old output after the desktop's
// default output changed. Unless the player's own OpenAL settings speak (the
// ALSOFT_CONF variable, or `allow-moves` in one of the files it reads), ours
// let the sound server move the stream to the new default.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace plindle {

// True when an OpenAL Soft settings text sets PulseAudio's `allow-moves`,
// either way (in a [pulse] section or as pulse/allow-moves at the top).
bool sets_pulse_moves(std::string_view text);

// The files OpenAL Soft 1.19 reads its settings from on this system, in its
// order (ALSOFT_CONF's aside).
std::vector<std::string> openal_settings_files();

// Held around the library's first call (it reads its settings once):
// ours given through ALSOFT_CONF while it lives, then the variable as it was,
// so that no program started later reads them.
class SoundOutputSettings {
 public:
  SoundOutputSettings();
  ~SoundOutputSettings();
  SoundOutputSettings(const SoundOutputSettings&) = delete;
  SoundOutputSettings& operator=(const SoundOutputSettings&) = delete;

  // Whether ours were given.
  bool given() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

}  // namespace plindle
