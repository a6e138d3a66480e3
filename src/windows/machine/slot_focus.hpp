// The keyboard's way round the machine: the parts a player reads (the
// display, the lamps, the reels, the buttons) in reading order, and the focus
// ring that Tab and Shift+Tab walk over them. The ring is a reading cursor:
// the keys keep their buttons (Space is Start wherever the ring stands), and
// each part's tooltip names its key.
#pragma once

#include <QObject>
#include <QPointer>
#include <QRect>
#include <optional>

#include "ground/slots.hpp"

namespace plindle {

class MachineView;

// The parts in reading order: the display, Coins, the streak grid, the reels,
// the nudge panel and Nudge Now, the cash ladder, the buttons left to right.
inline constexpr int kSpotCount = 33;
// The slot of a part; nothing for the display (part 0).
std::optional<SlotId> spot_slot(int spot);
// The part a slot is, if the player reads it.
std::optional<int> spot_of(SlotId slot);
// Where a part stands in the view, in widget pixels at the view's scale.
QRect spot_rect(const MachineView& view, int spot);

// The focus ring over the view. It shows only once the player has moved it
// with the keyboard, and only while the view has keyboard focus; a click
// hides it again, so the machine looks as it always does to a mouse player.
class SlotFocus : public QObject {
  Q_OBJECT
 public:
  explicit SlotFocus(MachineView* view);

  // The ring of a view (made with it).
  static SlotFocus* of(const MachineView& view);

  // The part the ring stands on while it shows.
  std::optional<int> shown() const;
  // Puts the ring on a part and shows it (an assistive tool's focus action).
  void focus(int spot);

 Q_SIGNALS:
  // The ring has moved to a part, or shown again on it.
  void moved(int spot);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void step(int by);
  void sync();

  MachineView* view_;
  QPointer<QWidget> ring_;
  // Where the ring was last drawn.
  QRect drawn_;
  int spot_ = -1;
  bool keyboard_ = false;
};

}  // namespace plindle
