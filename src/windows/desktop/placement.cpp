// Window placement.
#include "windows/desktop/placement.hpp"

#include <QGuiApplication>
#include <QScreen>
#include <QSettings>
#include <QWidget>
#include <algorithm>

namespace plindle {

namespace {

// The frame's margins around a window's client area, as the window manager drew them.
QMargins frame_margins(const QWidget* w) {
  const QRect frame = w->frameGeometry(), inner = w->geometry();
  return {inner.left() - frame.left(), inner.top() - frame.top(), frame.right() - inner.right(),
          frame.bottom() - inner.bottom()};
}

QRect available_for(const QWidget* w, QPoint at) {
  QScreen* s = QGuiApplication::screenAt(at);
  if (!s) s = w->screen();
  if (!s) s = QGuiApplication::primaryScreen();
  return s ? s->availableGeometry() : QRect();
}

// A place kept in the settings may be anything: every coordinate and size is
// brought within a million pixels (beyond any desktop) before any sum, so
// that none overflows.
constexpr int kFar = 1'000'000;

QPoint bounded(QPoint p) {
  return {std::clamp(p.x(), -kFar, kFar), std::clamp(p.y(), -kFar, kFar)};
}

QSize bounded(QSize s) {
  return {std::clamp(s.width(), 0, kFar), std::clamp(s.height(), 0, kFar)};
}

QRect bounded(const QRect& r) {
  const qint64 w = qint64(r.right()) - r.left() + 1, h = qint64(r.bottom()) - r.top() + 1;
  return {bounded(r.topLeft()),
          QSize(int(std::clamp<qint64>(w, 0, kFar)), int(std::clamp<qint64>(h, 0, kFar)))};
}

}  // namespace

QRect kept_on_screen(QRect frame, const QRect& available) {
  frame = bounded(frame);
  const QRect room = bounded(available);
  if (room.isEmpty()) return frame;
  int x = std::clamp(frame.left(), room.left(),
                     std::max(room.left(), room.right() + 1 - frame.width()));
  int y =
      std::clamp(frame.top(), room.top(), std::max(room.top(), room.bottom() + 1 - frame.height()));
  frame.moveTopLeft({x, y});
  return frame;
}

QRect beside(const QRect& machine, QSize size, const QRect& available) {
  const QRect from = bounded(machine), room = bounded(available);
  QRect right(QPoint(from.right() + 1, from.top()), bounded(size));
  if (right.right() <= room.right()) return kept_on_screen(right, room);
  QRect left = right;
  left.moveRight(from.left() - 1);
  if (left.left() >= room.left()) return kept_on_screen(left, room);
  // No room on either side: on the side with more, over as little of the machine as can be.
  const int room_right = room.right() - from.right();
  const int room_left = from.left() - room.left();
  return kept_on_screen(room_right >= room_left ? right : left, room);
}

void keep_on_screen(QWidget* window) {
  const QMargins m = frame_margins(window);
  QRect frame = window->geometry().marginsAdded(m);
  QRect moved = kept_on_screen(frame, available_for(window, frame.center()));
  if (moved.topLeft() != frame.topLeft()) window->move(moved.topLeft());
}

void place_side_window(QWidget* window, QWidget* machine, const QString& key) {
  const QRect available = available_for(machine, machine->frameGeometry().center());
  // No larger than the screen's free area, frame included.
  const QMargins m = frame_margins(machine);
  QSize fits(available.width() - m.left() - m.right(), available.height() - m.top() - m.bottom());
  QSize size = window->size().boundedTo(fits).expandedTo(window->minimumSize().boundedTo(fits));
  if (window->minimumSize() != window->maximumSize()) window->resize(size);
  QRect frame(QPoint(), size.grownBy(m));
  const QVariant kept = QSettings().value(key + "/position");
  const QPoint at = bounded(kept.toPoint());
  if (kept.isValid() && QGuiApplication::screenAt(at + QPoint(20, 20))) {
    frame.moveTopLeft(at);
    frame = kept_on_screen(frame, available_for(machine, frame.center()));
  } else {
    frame = beside(machine->frameGeometry(), frame.size(), available);
  }
  window->move(frame.topLeft());
}

void remember_place(QWidget* window, const QString& key) {
  QSettings().setValue(key + "/position", window->frameGeometry().topLeft());
}

}  // namespace plindle
