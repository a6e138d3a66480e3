// Window placement.
#include "windows/desktop/placement.hpp"

#include <QGuiApplication>
#include <QScreen>
#include <QSettings>
#include <QWidget>
#include <algorithm>
#include <optional>
#include <utility>

#include "windows/desktop/settings_keys.hpp"

namespace plindle {

namespace {

QRect available_at(const QWidget* w, QPoint at) {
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

bool clear_of(const QRect& frame, const std::vector<QRect>& keep_clear) {
  return std::none_of(keep_clear.begin(), keep_clear.end(),
                      [&](const QRect& r) { return frame.intersects(r); });
}

qint64 area(const QRect& r) {
  return qint64(r.width()) * r.height();
}

bool at_least(QSize size, QSize least) {
  return size.width() >= least.width() && size.height() >= least.height();
}

// Beside the machine, in the order tried.
enum class Side { right, left };

// The frame of `size` on `side` of the machine, level with its top, in
// `region` (the screen's part on that side).
QRect on_side(Side side, const QRect& machine, QSize size, const QRect& region) {
  const int x = side == Side::right ? region.left() : region.right() + 1 - size.width();
  return kept_on_screen(QRect(QPoint(x, machine.top()), size), region);
}

// The largest a frame of `want` may be in `free`, at each of its corners,
// the one that covers the least of the machine.
QRect least_over(const QRect& free, QSize want, const QRect& machine) {
  const QSize size = want.boundedTo(free.size());
  const QPoint corners[] = {free.topLeft(),
                            {free.right() + 1 - size.width(), free.top()},
                            {free.left(), free.bottom() + 1 - size.height()},
                            {free.right() + 1 - size.width(), free.bottom() + 1 - size.height()}};
  QRect best(corners[0], size);
  for (QPoint at : corners)
    if (covered(QRect(at, size), machine) < covered(best, machine)) best = QRect(at, size);
  return best;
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

qint64 covered(const QRect& frame, const QRect& machine) {
  const QRect both = bounded(frame).intersected(bounded(machine));
  return both.isEmpty() ? 0 : qint64(both.width()) * both.height();
}

QRect side_place(const QRect& machine_frame, const std::vector<QRect>& keep_clear_rects,
                 QSize want_size, QSize least_size, const QRect& available) {
  const QRect machine = bounded(machine_frame), room = bounded(available);
  if (room.isEmpty()) return {machine.topLeft(), bounded(want_size)};
  const QSize want = bounded(want_size).boundedTo(room.size());
  const QSize least = bounded(least_size).boundedTo(want);
  std::vector<QRect> keep_clear;
  for (const QRect& r : keep_clear_rects)
    if (QRect on_screen = bounded(r).intersected(room); !on_screen.isEmpty())
      keep_clear.push_back(on_screen);

  // Beside it: at its size on any side, else the largest it can be on one.
  const std::pair<Side, QRect> sides[] = {
      {Side::right, QRect(QPoint(machine.right() + 1, room.top()), room.bottomRight())},
      {Side::left, QRect(room.topLeft(), QPoint(machine.left() - 1, room.bottom()))},
  };
  std::optional<QRect> narrower;
  for (const auto& [side, part] : sides) {
    const QRect region = part.intersected(room);
    if (region.isEmpty()) continue;
    const QSize size = want.boundedTo(region.size());
    if (!at_least(size, least)) continue;
    const QRect frame = on_side(side, machine, size, region);
    if (!clear_of(frame, keep_clear)) continue;
    if (size == want) return frame;
    if (!narrower || area(frame) > area(*narrower)) narrower = frame;
  }
  if (narrower) return *narrower;

  // Else in the free parts of the screen between the reels and buttons (above
  // or below the machine, or over it), where it shows the most of itself for
  // the least of the machine.
  std::vector<int> xs{room.left(), room.right() + 1}, ys{room.top(), room.bottom() + 1};
  for (const QRect& r : keep_clear) {
    xs.insert(xs.end(), {r.left(), r.right() + 1});
    ys.insert(ys.end(), {r.top(), r.bottom() + 1});
  }
  for (auto* edges : {&xs, &ys}) {
    std::sort(edges->begin(), edges->end());
    edges->erase(std::unique(edges->begin(), edges->end()), edges->end());
  }
  std::optional<QRect> best;
  qint64 best_gain = 0;
  for (std::size_t l = 0; l < xs.size(); ++l)
    for (std::size_t r = l + 1; r < xs.size(); ++r) {
      if (xs[r] - xs[l] < least.width()) continue;
      for (std::size_t t = 0; t < ys.size(); ++t)
        for (std::size_t b = t + 1; b < ys.size(); ++b) {
          if (ys[b] - ys[t] < least.height()) continue;
          const QRect free(QPoint(xs[l], ys[t]), QPoint(xs[r] - 1, ys[b] - 1));
          if (!clear_of(free, keep_clear)) continue;
          const QRect frame = least_over(free, want, machine);
          const qint64 gain = area(frame) - covered(frame, machine);
          if (!best || gain > best_gain) {
            best = frame;
            best_gain = gain;
          }
        }
    }
  if (best) return *best;
  // No room clear of them: beside the machine or in a corner of the screen,
  // at its size or its least, wherever it covers least of them, then least
  // of the machine.
  std::optional<QRect> fallback;
  qint64 fallback_clear = 0, fallback_cover = 0;
  for (QSize size : {want, least}) {
    const QRect tries[] = {
        beside(machine, size, room),
        kept_on_screen(QRect(QPoint(machine.left(), machine.bottom() + 1), size), room),
        kept_on_screen(QRect(QPoint(machine.left(), machine.top() - size.height()), size), room),
        kept_on_screen(QRect(room.topLeft(), size), room),
        kept_on_screen(QRect(room.topRight(), size), room),
        kept_on_screen(QRect(room.bottomLeft(), size), room),
        kept_on_screen(QRect(room.bottomRight(), size), room),
    };
    for (const QRect& frame : tries) {
      qint64 over_clear = 0;
      for (const QRect& r : keep_clear) over_clear += covered(frame, r);
      const qint64 cover = covered(frame, machine);
      if (!fallback || over_clear < fallback_clear ||
          (over_clear == fallback_clear && cover < fallback_cover)) {
        fallback = frame;
        fallback_clear = over_clear;
        fallback_cover = cover;
      }
    }
  }
  return *fallback;
}

QMargins frame_margins(const QWidget* w) {
  const QRect frame = w->frameGeometry(), inner = w->geometry();
  return {inner.left() - frame.left(), inner.top() - frame.top(), frame.right() - inner.right(),
          frame.bottom() - inner.bottom()};
}

QMargins expected_frame(const QWidget* w) {
  const QMargins own = frame_margins(w);
  return own.isNull() ? kept_frame() : own;
}

QMargins kept_frame() {
  // The settings may hold anything.
  const QStringList kept = QSettings().value(settings_keys::kFrame).toString().split(' ');
  if (kept.size() != 4) return {};
  int m[4];
  for (int i = 0; i < 4; ++i) m[i] = std::clamp(kept[i].toInt(), 0, 200);
  return {m[0], m[1], m[2], m[3]};
}

void remember_frame(const QWidget* w) {
  const QMargins m = frame_margins(w);
  if (m.isNull()) return;
  const QString text =
      QString("%1 %2 %3 %4").arg(m.left()).arg(m.top()).arg(m.right()).arg(m.bottom());
  QSettings settings;
  if (settings.value(settings_keys::kFrame).toString() != text)
    settings.setValue(settings_keys::kFrame, text);
}

QRect available_for(const QWidget* w) {
  return available_at(w, w->frameGeometry().center());
}

void keep_on_screen(QWidget* window) {
  const QRect frame = window->geometry().marginsAdded(expected_frame(window));
  const QRect moved = kept_on_screen(frame, available_at(window, frame.center()));
  if (moved.topLeft() != frame.topLeft()) window->move(moved.topLeft());
}

bool place_side_window(QWidget* window, QWidget* machine, const QString& key,
                       const std::vector<QRect>& keep_clear) {
  const QRect machine_frame = machine->frameGeometry();
  const QRect available = available_at(machine, machine_frame.center());
  // Its own frame once drawn; until then, the machine's, from the same window manager.
  QMargins m = frame_margins(window);
  if (m.isNull()) m = expected_frame(machine);
  // A window the player may size opens at its own size or the size it asks
  // for, whichever is larger, and no smaller than its least.
  const bool fixed = window->minimumSize() == window->maximumSize();
  const QSize want = fixed ? window->size() : window->size().expandedTo(window->sizeHint());
  const QSize least = fixed || window->minimumSize().isEmpty() ? want : window->minimumSize();
  QRect frame = side_place(machine_frame, keep_clear, want.grownBy(m), least.grownBy(m), available);
  // Where the player left it, unless the machine now stands there.
  const QVariant kept = QSettings().value(settings_keys::place_key(key));
  const QPoint at = bounded(kept.toPoint());
  if (kept.isValid() && QGuiApplication::screenAt(at + QPoint(20, 20))) {
    QRect there(at, want.grownBy(m));
    const QRect room = available_at(machine, there.center());
    there.setSize(there.size().boundedTo(room.size()));
    there = kept_on_screen(there, room);
    if (clear_of(there, keep_clear) &&
        covered(there, machine_frame) <= covered(frame, machine_frame))
      frame = there;
  }
  if (!fixed) window->resize(frame.size().shrunkBy(m).expandedTo(window->minimumSize()));
  window->move(frame.topLeft());
  return clear_of(frame, keep_clear);
}

void remember_place(QWidget* window, const QString& key) {
  QSettings().setValue(settings_keys::place_key(key), window->frameGeometry().topLeft());
}

}  // namespace plindle
