// The streak grid: a column per reel, the row of the S ball in its window.
#include "streak/grid.hpp"

#include "ground/machine.hpp"
#include "reels/strip.hpp"

namespace plindle {

namespace {

int row_number(Row row) {
  switch (row) {
    case Row::top: return 1;
    case Row::middle: return 2;
    case Row::bottom: return 3;
    default: return 0;
  }
}

}  // namespace

void light_streak_squares(Machine& m) {
  for (int k = 1; k <= 3; ++k) {
    // Only the sixteen strip positions light anything; a stray stored value
    // is not brought round the strip here.
    int p = m.reel_pos(k);
    if (p < 1 || p > kPositions) continue;
    const ReelWindow& w = window_at(p);
    int row = row_number(w.s_ball_row);
    if (row == 0) continue;
    m.show(grid_slot((row - 1) * 3 + k), w.streak_colour == Word::red ? Image::sred : Image::sblue);
    m.streak_square(k) = w.streak_colour;
  }
}

}  // namespace plindle
