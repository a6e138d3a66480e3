// The machine window's one view: every slot at its rectangle, the LED display,
// clicks routed to the button under the pointer.
#pragma once

#include <QWidget>
#include <optional>

#include "machine/front_end.hpp"
#include "windows/front/layout.hpp"
#include "windows/front/shown_machine.hpp"

namespace plindle {

class ImageStore;

class MachineView : public QWidget {
  Q_OBJECT
 public:
  MachineView(const Machine& m, const ImageStore& images, QWidget* parent = nullptr);

  // The machine it shows (read only).
  const Machine& machine() const { return m_; }

  // The window's zoom (1, 1.5 or 2): slots are drawn at their zoomed rectangles.
  void set_zoom(double zoom);
  double zoom() const { return zoom_; }

  // The slot's rectangle at the current zoom, in widget pixels.
  QRect slot_rect_at_zoom(SlotId s) const;
  QRect display_rect() const;
  // The topmost button slot under a point, if any.
  std::optional<SlotId> button_at(QPoint pos) const;

  // The part of the view a change set names.
  QRegion changed_region(const Changes& c) const;
  // Repaints only what the change set names.
  void repaint_changes(const Changes& c);

  // Gentle lamps: no part of the face changes more than three times a second
  // (shown_machine.hpp). Turned off, the view catches up at once.
  void set_gentle(bool on);
  bool gentle() const { return shown_.gentle(); }
  // What the view shows, which gentle lamps may keep a little behind the machine.
  const ShownMachine& shown() const { return shown_; }

  // True once the view has painted itself.
  bool painted() const { return painted_; }

  // Whether Coins glows: no credits left, money in the bank to buy more.
  bool coins_glow() const { return coins_glow_; }
  // The area the glow around Coins takes.
  QRect coins_glow_rect() const;
  // What the tooltip at a point of the view says (empty: none).
  QString tooltip_at(QPoint pos) const;

  QSize sizeHint() const override;

 Q_SIGNALS:
  // A press on a button slot (enabled or not: the engine decides).
  void slot_clicked(plindle::SlotId slot);
  // A change set just drawn, while Qt's accessibility is active: what the
  // view's accessible parts tell (machine_accessible.hpp).
  void accessible_changes(const plindle::Changes& changes);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  bool event(QEvent* event) override;

 private:
  QRect scaled(int left, int top, int width, int height) const;

  const Machine& m_;
  const ImageStore& images_;
  ShownMachine shown_;
  double zoom_ = 1.0;
  bool painted_ = false;
  bool coins_glow_ = false;
};

// The colour the display lights in.
std::int32_t led_colour(const Display& d);

}  // namespace plindle
