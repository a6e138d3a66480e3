// The machine window's zooms, and which of them a screen has room for.
#pragma once

#include <QMargins>
#include <QRect>
#include <QSize>
#include <QString>
#include <optional>

namespace plindle {

// The zooms the window offers, smallest first. The smallest is always
// offered, even on a screen too small for it.
inline constexpr double kZooms[] = {1.0, 1.5, 2.0};

// A zoom as the player writes it: 100, 150 or 200, with or without a %, or
// as a scale, 1, 1.5 or 2. Anything else is none.
std::optional<double> zoom_named(const QString& text);

// The window's client area at `zoom`: the machine with the menu bar above.
QSize client_at(double zoom, int menu_bar_height);

// Whether the window at `zoom`, in the window manager's `frame` (title bar
// and borders), stands whole in a screen's `available` area; when it does
// not, `why` says so to the player.
struct ZoomRoom {
  bool fits = true;
  QString why;  // "200% needs 1586 by 1163; this screen has 1920 by 1040 free"
};
ZoomRoom room_for(double zoom, int menu_bar_height, const QMargins& frame, const QRect& available);

// The zoom a window opens at: `wanted` when it fits, else the largest
// smaller one that does; the smallest when none does.
double zoom_that_fits(double wanted, int menu_bar_height, const QMargins& frame,
                      const QRect& available);

}  // namespace plindle
