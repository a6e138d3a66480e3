// What the view shows of the machine. Most of the time that is the machine
// itself, picture for picture; with gentle lamps on, no part of the face
// changes more than three times in any second: a lamp, a button, the logo or
// the display that changes again too soon keeps its picture until it has been
// on show for kHold, and then shows whatever the machine shows by then. The
// machine underneath runs as it always does; only the view is slower.
#pragma once

#include <array>
#include <cstdint>

#include "machine/front_end.hpp"

namespace plindle {

class ShownMachine {
 public:
  // The least time a picture stays on show with gentle lamps on: three
  // changes fit in a second, a fourth never does.
  static constexpr Millis kHold = 350;

  void set_gentle(bool on) { gentle_ = on; }
  bool gentle() const { return gentle_; }

  // Catches up with the machine at its time now: the parts the change set
  // names, and those held back earlier. Returns the parts whose picture (or
  // text) on show has changed, to be drawn again.
  Changes follow(const Machine& m, const Changes& c);

  Image image(SlotId s) const { return image_[static_cast<std::size_t>(s)]; }
  const Display& display() const { return display_; }

 private:
  bool due(Millis since, Millis now) const { return !gentle_ || now - since >= kHold; }

  bool gentle_ = false;
  std::array<Image, kSlotCount> image_{};
  std::array<Millis, kSlotCount> since_ = initial_since();
  std::uint64_t waiting_ = 0;
  Display display_;
  Millis display_since_ = kLongAgo;
  bool display_waiting_ = false;

  static constexpr Millis kLongAgo = -1'000'000;
  static constexpr std::array<Millis, kSlotCount> initial_since() {
    std::array<Millis, kSlotCount> a{};
    for (Millis& t : a) t = kLongAgo;
    return a;
  }
};

}  // namespace plindle
