// The streak grid: a column per reel, the row of the S ball in its window.
#include "streak/grid.hpp"

#include "ground/machine.hpp"
#include "reels/strip.hpp"

namespace plindle {

namespace {

// The grid's rows are numbered as the window's rows: top 1 to bottom 3.
static_assert(static_cast<int>(Row::top) == 1 && static_cast<int>(Row::bottom) == 3);

// The square reel k's S ball lights, if its window holds one.
void light_square(Machine& m, int k, int p, Word& square) {
  // Only the sixteen strip positions light anything; a stray stored value
  // is not brought round the strip here.
  if (p < 1 || p > kPositions) return;
  const ReelWindow& w = window_at(p);
  const int row = static_cast<int>(w.s_ball_row);
  if (row == 0) return;
  m.show(grid_slot((row - 1) * 3 + k), w.streak_colour == Word::red ? Image::sred : Image::sblue);
  square = w.streak_colour;
}

}  // namespace

void light_streak_squares(Machine& m) {
  light_square(m, 1, m.reel1_pos, m.streak_square1);
  light_square(m, 2, m.reel2_pos, m.streak_square2);
  light_square(m, 3, m.reel3_pos, m.streak_square3);
}

}  // namespace plindle
