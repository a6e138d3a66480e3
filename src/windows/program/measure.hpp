// plindle --measure: the window's start-up time, idle load, repaint time and
// memory, measured on this machine and printed.
#pragma once

class QApplication;

namespace plindle {

int measure(QApplication& app, double zoom);

}  // namespace plindle
