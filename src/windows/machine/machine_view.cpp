// Painting the slots and the LED display at the zoom, and finding the button under a click.
#include "windows/machine/machine_view.hpp"

#include <QAccessible>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QToolTip>
#include <bit>
#include <cmath>

#include "windows/art/image_store.hpp"
#include "windows/art/led_display.hpp"
#include "windows/front/slot_help.hpp"

namespace plindle {

namespace {

const QColor kBackground(255, 224, 192);

// The bank holds a 25p step for Coins to move (to the half penny, as the
// machine counts it).
constexpr float kCoinsStep = 0.245f;

// The glow reaches this far beyond the Coins button, at 100%.
constexpr int kGlowReach = 8;

}  // namespace

// Until an option sets the colour (a machine without its file), the display
// lights in the machine's first option, red.
std::int32_t led_colour(const Display& d) {
  return d.colour == 0 ? 255 : d.colour;
}

MachineView::MachineView(const Machine& m, const ImageStore& images, QWidget* parent)
    : QWidget(parent), m_(m), images_(images) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  setFocusPolicy(Qt::StrongFocus);
  setFixedSize(sizeHint());
}

void MachineView::set_zoom(double zoom) {
  zoom_ = zoom;
  setFixedSize(sizeHint());
  update();
}

QSize MachineView::sizeHint() const {
  return {static_cast<int>(std::lround(kClientWidth * zoom_)),
          static_cast<int>(std::lround(kClientHeight * zoom_))};
}

QRect MachineView::scaled(int left, int top, int width, int height) const {
  auto z = [&](int v) { return static_cast<int>(std::lround(v * zoom_)); };
  // Edges are rounded, not sizes, so neighbouring slots meet exactly.
  return QRect(QPoint(z(left), z(top)), QPoint(z(left + width) - 1, z(top + height) - 1));
}

QRect MachineView::slot_rect_at_zoom(SlotId s) const {
  SlotRect r = slot_rect(s);
  return scaled(r.left, r.top, r.width, r.height);
}

QRect MachineView::display_rect() const {
  return scaled(kDisplayRect.left, kDisplayRect.top, kDisplayRect.width, kDisplayRect.height);
}

std::optional<SlotId> MachineView::button_at(QPoint pos) const {
  for (std::size_t i = kSlotCount; i-- > 0;) {
    auto s = static_cast<SlotId>(i);
    if (is_button(s) && slot_rect_at_zoom(s).contains(pos)) return s;
  }
  return std::nullopt;
}

QRegion MachineView::changed_region(const Changes& c) const {
  QRegion region;
  if (c.display) region += display_rect();
  for (std::uint64_t bits = c.slots; bits; bits &= bits - 1)
    region += slot_rect_at_zoom(static_cast<SlotId>(std::countr_zero(bits)));
  return region;
}

QRect MachineView::coins_glow_rect() const {
  const int reach = static_cast<int>(std::lround(kGlowReach * zoom_));
  return slot_rect_at_zoom(SlotId::Picture1).adjusted(-reach, -reach, reach, reach);
}

void MachineView::repaint_changes(const Changes& c) {
  // Out of credits with money in the bank: Coins glows, gently and steadily,
  // to show the way on. The machine's own lamps are not touched.
  bool glow = m_.credits <= 0 && m_.bank > kCoinsStep;
  const Changes shown = shown_.follow(m_, c);
  QRegion region = shown.display || shown.slots ? changed_region(shown) : QRegion();
  if (glow != coins_glow_) {
    coins_glow_ = glow;
    region += coins_glow_rect();
  }
  if (!region.isEmpty()) update(region);
  if (QAccessible::isActive()) Q_EMIT accessible_changes(c);
}

void MachineView::set_gentle(bool on) {
  shown_.set_gentle(on);
  if (!on) repaint_changes({});
}

void MachineView::paintEvent(QPaintEvent* event) {
  painted_ = true;
  QPainter p(this);
  const QRect dirty = event->rect();
  p.fillRect(dirty, kBackground);
  auto draw_slot = [&](SlotId s) {
    QRect r = slot_rect_at_zoom(s);
    if (!r.intersects(dirty)) return;
    Image image = shown_.image(s);
    if (image == Image::none) return;
    p.save();
    p.setClipRect(r.intersected(rect()));
    p.drawPixmap(r.topLeft(), images_.pixmap(image));
    p.restore();
  };
  // Later slots lie over earlier ones; the display sits over the logo.
  draw_slot(SlotId::toplogo);
  if (display_rect().intersects(dirty))
    LedPainter::paint(p, QRectF(display_rect()), shown_.display().text,
                      led_colour(shown_.display()));
  for (std::size_t i = 1; i < kSlotCount; ++i) draw_slot(static_cast<SlotId>(i));
  if (coins_glow_ && coins_glow_rect().intersects(dirty)) {
    // A soft, steady golden halo around the button, over its well but never
    // over the button's own picture.
    const QRectF halo(coins_glow_rect());
    const QRect button = slot_rect_at_zoom(SlotId::Picture1);
    p.save();
    p.setClipRegion(QRegion(coins_glow_rect()) - QRegion(button));
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    const double reach = kGlowReach * zoom_;
    for (int ring = 0; ring < 4; ++ring) {
      const double in = reach * ring / 4;
      p.setBrush(QColor(255, 214, 60, 70 + 40 * ring));
      p.drawRoundedRect(halo.adjusted(in, in, -in, -in), 8 * zoom_, 8 * zoom_);
    }
    p.restore();
  }
}

QString MachineView::tooltip_at(QPoint pos) const {
  if (display_rect().contains(pos)) return display_tooltip();
  for (std::size_t i = kSlotCount; i-- > 0;) {
    auto s = static_cast<SlotId>(i);
    if (!slot_rect_at_zoom(s).contains(pos)) continue;
    QString text = slot_tooltip(s);
    if (!text.isEmpty()) return text;
  }
  return {};
}

bool MachineView::event(QEvent* event) {
  if (event->type() == QEvent::ToolTip) {
    auto* help = static_cast<QHelpEvent*>(event);
    QString text = tooltip_at(help->pos());
    if (text.isEmpty())
      QToolTip::hideText();
    else
      QToolTip::showText(help->globalPos(), text, this);
    return true;
  }
  return QWidget::event(event);
}

void MachineView::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  if (auto s = button_at(event->position().toPoint())) Q_EMIT slot_clicked(*s);
}

}  // namespace plindle
