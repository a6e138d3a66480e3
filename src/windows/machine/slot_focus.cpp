// The focus ring over the machine view.
#include "windows/machine/slot_focus.hpp"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <algorithm>
#include <array>
#include <cmath>

#include "windows/front/layout.hpp"
#include "windows/machine/machine_view.hpp"

namespace plindle {

namespace {

// Part 0 is the display, which is no slot; the rest in reading order.
constexpr std::array<SlotId, kSpotCount - 1> kSpotSlots = {
    SlotId::Picture1, SlotId::grid1,        SlotId::grid2, SlotId::grid3,      SlotId::grid4,
    SlotId::grid5,    SlotId::grid6,        SlotId::grid7, SlotId::grid8,      SlotId::grid9,
    SlotId::reel1,    SlotId::reel2,        SlotId::reel3, SlotId::nudgepanel, SlotId::nudgenow,
    SlotId::cash1,    SlotId::cash2,        SlotId::cash3, SlotId::cash4,      SlotId::cash5,
    SlotId::cash6,    SlotId::cash7,        SlotId::cash8, SlotId::cash9,      SlotId::cash10,
    SlotId::cash11,   SlotId::cancelbutton, SlotId::hold1, SlotId::hold2,      SlotId::hold3,
    SlotId::stopper,  SlotId::start,
};

// The ring: a bright gold line edged in black, which no part of the machine
// has (the trims are chrome, the cabinet red and black), so it shows on the
// cabinet, the display, the blue band and a lit lamp alike. It stands just
// outside the part, over the gap between neighbours.
class Ring : public QWidget {
 public:
  Ring(MachineView* view, const SlotFocus& focus) : QWidget(view), view_(view), focus_(focus) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    hide();
  }

  // The area the ring takes around a part.
  QRect area(int spot) const {
    const QRect r = spot_rect(*view_, spot);
    const int reach = static_cast<int>(std::lround(7 * scale(spot)));
    return r.adjusted(-reach, -reach, reach, reach).intersected(rect());
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    auto spot = focus_.shown();
    if (!spot) return;
    const double s = scale(*spot);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(Qt::NoBrush);
    const QRectF r = QRectF(spot_rect(*view_, *spot)).adjusted(-3 * s, -3 * s, 3 * s, 3 * s);
    p.setPen(QPen(QColor(20, 20, 20), 5 * s));
    p.drawRoundedRect(r, 4 * s, 4 * s);
    p.setPen(QPen(QColor(255, 214, 60), 3 * s));
    p.drawRoundedRect(r, 4 * s, 4 * s);
  }

 private:
  // The view's scale, read from the part's size as drawn against its size at 100%.
  double scale(int spot) const {
    auto slot = spot_slot(spot);
    const int width = slot ? slot_rect(*slot).width : kDisplayRect.width;
    return std::max(1.0, spot_rect(*view_, spot).width() / static_cast<double>(width));
  }

  MachineView* view_;
  const SlotFocus& focus_;
};

}  // namespace

std::optional<SlotId> spot_slot(int spot) {
  if (spot <= 0 || spot >= kSpotCount) return std::nullopt;
  return kSpotSlots[static_cast<std::size_t>(spot - 1)];
}

std::optional<int> spot_of(SlotId slot) {
  auto it = std::find(kSpotSlots.begin(), kSpotSlots.end(), slot);
  if (it == kSpotSlots.end()) return std::nullopt;
  return static_cast<int>(it - kSpotSlots.begin()) + 1;
}

QRect spot_rect(const MachineView& view, int spot) {
  auto slot = spot_slot(spot);
  return slot ? view.slot_rect_at_zoom(*slot) : view.display_rect();
}

SlotFocus::SlotFocus(MachineView* view) : QObject(view), view_(view) {
  ring_ = new Ring(view, *this);
  ring_->setGeometry(view->rect());
  view->installEventFilter(this);
}

SlotFocus* SlotFocus::of(const MachineView& view) {
  return view.findChild<SlotFocus*>(QString(), Qt::FindDirectChildrenOnly);
}

std::optional<int> SlotFocus::shown() const {
  if (!ring_ || !ring_->isVisible()) return std::nullopt;
  return spot_;
}

void SlotFocus::focus(int spot) {
  if (spot < 0 || spot >= kSpotCount) return;
  spot_ = spot;
  keyboard_ = true;
  sync();
}

void SlotFocus::step(int by) {
  spot_ = spot_ < 0 ? (by > 0 ? 0 : kSpotCount - 1) : (spot_ + by + kSpotCount) % kSpotCount;
  keyboard_ = true;
  sync();
}

void SlotFocus::sync() {
  if (!ring_) return;
  const bool show = keyboard_ && spot_ >= 0 && view_->hasFocus();
  const bool was = ring_->isVisible();
  if (show != was) ring_->setVisible(show);
  if (!show) return;
  // Only the old and the new place are drawn again.
  auto* ring = static_cast<Ring*>(ring_.data());
  ring->update(drawn_);
  drawn_ = ring->area(spot_);
  ring->update(drawn_);
  Q_EMIT moved(spot_);
}

bool SlotFocus::eventFilter(QObject* watched, QEvent* event) {
  if (watched != view_) return false;
  switch (event->type()) {
    case QEvent::KeyPress: {
      auto* key = static_cast<QKeyEvent*>(event);
      if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) break;
      if (key->key() == Qt::Key_Tab && !(key->modifiers() & Qt::ShiftModifier)) {
        step(1);
        return true;
      }
      if (key->key() == Qt::Key_Backtab || key->key() == Qt::Key_Tab) {
        step(-1);
        return true;
      }
      break;
    }
    case QEvent::MouseButtonPress: {
      // A mouse player sees no ring; the next Tab goes on from the button clicked.
      auto* mouse = static_cast<QMouseEvent*>(event);
      if (auto s = view_->button_at(mouse->position().toPoint()))
        if (auto spot = spot_of(*s)) spot_ = *spot;
      keyboard_ = false;
      sync();
      break;
    }
    case QEvent::FocusIn:
    case QEvent::FocusOut: sync(); break;
    case QEvent::Resize:
      if (ring_) ring_->setGeometry(view_->rect());
      break;
    default: break;
  }
  return false;
}

}  // namespace plindle
