// Where the program's windows stand: on the screen, beside the machine, and
// where the player last put them.
#pragma once

#include <QRect>
#include <QString>

class QWidget;

namespace plindle {

// A frame moved (never cut) so that as much of it as fits lies inside
// `available`: its top-left corner stays on the screen when it is larger.
QRect kept_on_screen(QRect frame, const QRect& available);

// Where a side window of `size` (its frame) opens beside `machine` (the
// machine window's frame): to the right when it fits on the screen, else to
// the left, else over the machine's right edge; always on the screen.
QRect beside(const QRect& machine, QSize size, const QRect& available);

// A top-level window moved back onto the screen it stands on (after it grew).
void keep_on_screen(QWidget* window);

// Opens a side window of the machine: where the player last put it (kept
// under `key` in Qt's settings) when that is still on a screen, else beside
// the machine; no larger than the screen's free area.
void place_side_window(QWidget* window, QWidget* machine, const QString& key);
// Keeps where the player put a side window, for the next time it opens.
void remember_place(QWidget* window, const QString& key);

}  // namespace plindle
