// What the view shows of the machine.
#include "windows/front/shown_machine.hpp"

#include <bit>

namespace plindle {

namespace {

// The reels move rather than flash: their windows and blur pictures are all
// of one lightness, and holding them would stop the spin in its tracks.
bool moves(SlotId s) {
  return s == reel_slot(1) || s == reel_slot(2) || s == reel_slot(3);
}

}  // namespace

Changes ShownMachine::follow(const Machine& m, const Changes& c) {
  Changes shown;
  const Millis now = m.now();
  std::uint64_t look = c.slots | waiting_;
  waiting_ = 0;
  for (; look; look &= look - 1) {
    const int bit = std::countr_zero(look);
    const auto s = static_cast<SlotId>(bit);
    const auto i = static_cast<std::size_t>(bit);
    const Image wanted = m.slot(s).image;
    if (wanted == image_[i]) continue;
    if (moves(s) || due(since_[i], now)) {
      image_[i] = wanted;
      since_[i] = now;
      shown.slots |= std::uint64_t{1} << bit;
    } else {
      waiting_ |= std::uint64_t{1} << bit;
    }
  }
  if (c.display || display_waiting_) {
    display_waiting_ = false;
    const Display& wanted = m.display();
    if (wanted.text != display_.text || wanted.colour != display_.colour) {
      if (due(display_since_, now)) {
        display_ = wanted;
        display_since_ = now;
        shown.display = true;
      } else {
        display_waiting_ = true;
      }
    }
  }
  return shown;
}

}  // namespace plindle
