// The window program's modes: play (splash, then the machine window), a
// screenshot of a scripted machine, the artwork's contact sheet, measuring.
#pragma once

#include <QString>
#include <cstdint>
#include <filesystem>
#include <optional>

class QApplication;

namespace plindle {

struct PlayOptions {
  std::filesystem::path data_dir;  // empty: the default folder of game.dat
  double zoom = 1;
  std::optional<std::uint64_t> seed;
  bool splash = true;
  // Full screen from the start (--full-screen); without it, as the player last left it.
  bool full_screen = false;
  QString record;  // a script to record the session into (empty: none)
};

// Plays the machine in its window until Exit or the close box: holds the
// data folder, shows the splash, opens the machine. The exit status: 0; 1
// when the data folder cannot be used or is held by another program (0 when
// that one was brought forward), or when the save at the end failed.
int play(QApplication& app, const PlayOptions& options);

// Parses the command line of `app` and runs the chosen mode; the exit status.
int run_window_program(QApplication& app);

}  // namespace plindle
