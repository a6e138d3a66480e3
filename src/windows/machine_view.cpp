// The machine view.
#include "windows/machine_view.hpp"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <bit>
#include <cmath>

#include "windows/image_store.hpp"
#include "windows/led_display.hpp"

namespace plindle {

namespace {

const QColor kBackground(255, 224, 192);

}  // namespace

// Until an option sets the colour (a machine without its file), the display
// lights in the machine's first option, red.
std::int32_t led_colour(const Display& d) {
  // A colour of 0 counts as unset, so it too lights at 255.
  return d.colour == 0 ? 255 : d.colour;
}

namespace {

}  // namespace

MachineView::MachineView(const Machine& m, const ImageStore& images, QWidget* parent)
    : QWidget(parent), m_(m), images_(images) {
  // paintEvent fills each dirty rectangle with kBackground before drawing, so no pixel is left
  // unpainted.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setFocusPolicy(Qt::StrongFocus);
  // The size is fixed at the zoomed client size, so a layout cannot stretch the view; set_zoom
  // sets it again.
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
  // The search runs from the highest id down because later slots are painted on top, so a click
  // where buttons overlap goes to the top one.
  for (std::size_t i = kSlotCount; i-- > 0;) {
    auto s = static_cast<SlotId>(i);
    if (is_button(s) && slot_rect_at_zoom(s).contains(pos)) return s;
  }
  return std::nullopt;
}

QRegion MachineView::changed_region(const Changes& c) const {
  QRegion region;
  if (c.display) region += display_rect();
  // Each set bit is a slot id. bits & (bits - 1) clears the lowest, so 0b1010 adds slots 1 and 3.
  for (std::uint64_t bits = c.slots; bits; bits &= bits - 1)
    region += slot_rect_at_zoom(static_cast<SlotId>(std::countr_zero(bits)));
  return region;
}

void MachineView::repaint_changes(const Changes& c) {
  if (c.display || c.slots) update(changed_region(c));
}

void MachineView::paintEvent(QPaintEvent* event) {
  painted_ = true;
  QPainter p(this);
  const QRect dirty = event->rect();
  p.fillRect(dirty, kBackground);
  auto draw_slot = [&](SlotId s) {
    QRect r = slot_rect_at_zoom(s);
    if (!r.intersects(dirty)) return;
    Image image = m_.slot(s).image;
    if (image == Image::none) return;
    p.save();
    // The clip keeps a pixmap larger than its slot off its neighbours.
    p.setClipRect(r.intersected(rect()));
    p.drawPixmap(r.topLeft(), images_.pixmap(image));
    p.restore();
  };
  // Later slots lie over earlier ones; the display sits over the logo.
  draw_slot(SlotId::toplogo);
  if (display_rect().intersects(dirty))
    LedPainter::paint(p, QRectF(display_rect()), m_.display.text, led_colour(m_.display));
  for (std::size_t i = 1; i < kSlotCount; ++i) draw_slot(static_cast<SlotId>(i));
}

void MachineView::mousePressEvent(QMouseEvent* event) {
  // Presses with other buttons, or away from any button slot, emit nothing.
  if (event->button() != Qt::LeftButton) return;
  if (auto s = button_at(event->position().toPoint())) Q_EMIT slot_clicked(*s);
}

}  // namespace plindle
