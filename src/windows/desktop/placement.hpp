// Where the program's windows stand: on the screen, beside the machine, and
// where the player last put them.
#pragma once

#include <QMargins>
#include <QRect>
#include <QString>
#include <vector>

class QWidget;

namespace plindle {

// A frame moved (never cut) so that as much of it as fits lies inside
// `available`: its top-left corner stays on the screen when it is larger.
QRect kept_on_screen(QRect frame, const QRect& available);

// Where a side window of `size` (its frame) opens beside `machine` (the
// machine window's frame): to the right when it fits on the screen, else to
// the left, else over the machine's right edge; always on the screen.
QRect beside(const QRect& machine, QSize size, const QRect& available);

// Where a side window's frame opens on `available`: `want` its size, frame
// included, shrunk no further than `least` (unless the screen is smaller).
// Beside `machine` (the machine window's frame, to its right or left) where
// the screen has room, at its size if it can be, else as large as it can be;
// else clear of `keep_clear` (the reels and buttons), above, below or over
// the machine, where it shows the most of itself for the least of the
// machine; where nothing is clear of them, where it covers least of them.
QRect side_place(const QRect& machine, const std::vector<QRect>& keep_clear, QSize want,
                 QSize least, const QRect& available);

// How much of `frame` lies over `machine`, in square pixels.
qint64 covered(const QRect& frame, const QRect& machine);

// The frame's margins around a window's client area, as the window manager
// drew them; none until it has.
QMargins frame_margins(const QWidget* window);
// The margins the window manager gave a window of this program last (kept
// in Qt's settings); none before it has framed one.
QMargins kept_frame();
// The margins the window manager gives `window`: its own once drawn, else
// the kept ones.
QMargins expected_frame(const QWidget* window);
// Keeps `window`'s margins, when the window manager has drawn them, for the
// windows opened before it has next time.
void remember_frame(const QWidget* window);

// The free area of the screen a window stands on (the screen under its
// frame's centre).
QRect available_for(const QWidget* window);

// A top-level window moved back onto the screen it stands on (after it grew).
void keep_on_screen(QWidget* window);

// Opens a side window of the machine: where the player last put it (kept
// under `key` in Qt's settings) when that is still on a screen and covers
// neither `keep_clear` nor more of the machine than a new place would, else
// at side_place(); no larger than the screen's free area nor smaller than its
// own least size.
// True when the place it was given keeps clear of `keep_clear`.
bool place_side_window(QWidget* window, QWidget* machine, const QString& key,
                       const std::vector<QRect>& keep_clear = {});
// Keeps where the player put a side window, for the next time it opens.
void remember_place(QWidget* window, const QString& key);

}  // namespace plindle
