// The window program's modes: play (splash, then the machine window), a
// screenshot of a scripted machine, the artwork's contact sheet, measuring.
#pragma once

class QApplication;

namespace plindle {

// Parses the command line of `app` and runs the chosen mode; the exit status.
int run_window_program(QApplication& app);

}  // namespace plindle
