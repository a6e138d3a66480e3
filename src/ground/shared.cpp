// Shared procedures.
#include "ground/shared.hpp"

#include "ground/machine.hpp"

namespace plindle {

void show_bank_and_credits(Machine& m) {
  m.show_form(DisplayForm::bank_and_credits, m.bank, m.credits);
}

void clear_streak_grid(Machine& m) {
  if (m.pictures)
    for (int k = 1; k <= 9; ++k) m.show(grid_slot(k), Image::slight);
  // A held reel keeps its colour: its window has not changed.
  for (int k = 1; k <= 3; ++k)
    if (m.held(k) != Word::yes) m.streak_square(k) = Word::unset;
}

}  // namespace plindle
