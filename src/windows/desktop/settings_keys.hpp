// Every key the window program keeps in Qt's settings, named once.
#pragma once

#include <QString>

namespace plindle::settings_keys {

// The machine window: its zoom (1, 1.5 or 2), whether the player left it
// full screen, and the window manager's frame as last seen ("left top right
// bottom").
inline constexpr const char* kZoom = "window/zoom";
inline constexpr const char* kFullScreen = "window/fullScreen";
inline constexpr const char* kFrame = "window/frame";
// Options > Gentle Lamps.
inline constexpr const char* kGentleLamps = "view/gentle_lamps";
// Options > Volume, in percent.
inline constexpr const char* kVolume = "sound/volume";
// False once the player said not to be asked about money at stake again.
inline constexpr const char* kAskMoneyAtStake = "ask/moneyAtStake";
// The player's keys: keys/NAME for each command whose key is not its default.
inline constexpr const char* kKeysGroup = "keys";

// A side window's place, where the player left it: NAME/position.
inline constexpr const char* kStatisticsPlace = "statistics";
inline constexpr const char* kBooksPlace = "books";
inline QString place_key(const QString& window) {
  return window + "/position";
}

}  // namespace plindle::settings_keys
