// Reel windows from positions.
#include "reels/strip.hpp"

#include "ground/machine.hpp"

namespace plindle {

// An S ball on the line has no entry, so it gives nothing.
std::optional<Image> spin_in_picture(Word line_symbol) {
  for (const auto& w : kSpinInWindows)
    if (w.line_symbol == line_symbol) return w.picture;
  return std::nullopt;
}

void show_reel_position(Machine& m, int k, int p) {
  // Wrapping first keeps a stray stored position such as 17 inside the table, showing position 1.
  const ReelWindow& w = window_at(wrap_position(p));
  m.show(reel_slot(k), w.picture);
  m.line_symbol(k) = w.line_symbol;
  if (w.streak_colour != Word::unset) m.streak_square(k) = w.streak_colour;
}

}  // namespace plindle
