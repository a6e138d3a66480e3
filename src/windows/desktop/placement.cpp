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

}  // namespace

QRect kept_on_screen(QRect frame, const QRect& available) {
  if (available.isEmpty()) return frame;
  int x = std::clamp(frame.left(), available.left(),
                     std::max(available.left(), available.right() + 1 - frame.width()));
  int y = std::clamp(frame.top(), available.top(),
                     std::max(available.top(), available.bottom() + 1 - frame.height()));
  frame.moveTopLeft({x, y});
  return frame;
}

QRect beside(const QRect& machine, QSize size, const QRect& available) {
  QRect right(QPoint(machine.right() + 1, machine.top()), size);
  if (right.right() <= available.right()) return kept_on_screen(right, available);
  QRect left = right;
  left.moveRight(machine.left() - 1);
  if (left.left() >= available.left()) return kept_on_screen(left, available);
  // No room on either side: on the side with more, over as little of the machine as can be.
  const int room_right = available.right() - machine.right();
  const int room_left = machine.left() - available.left();
  return kept_on_screen(room_right >= room_left ? right : left, available);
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
  QVariant kept = QSettings().value(key + "/position");
  if (kept.isValid() && QGuiApplication::screenAt(kept.toPoint() + QPoint(20, 20))) {
    frame.moveTopLeft(kept.toPoint());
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
