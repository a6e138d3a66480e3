// The reel strip, the window table, the spin-in window table and showing a
// reel's position.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "ground/machine.hpp"
#include "reels/strip.hpp"
#include "rig.hpp"

namespace plindle {
namespace {

// The strip symbol on the win line, as the machine's own names.
std::string name_of(StripSymbol s) {
  // Each StripSymbol is mapped to the exact text that the kExpected table uses. The two S balls
  // are spelt with a space ("blue S", "red S"), so the table must match that spelling.
  switch (s) {
    case StripSymbol::cherry: return "cherry";
    case StripSymbol::bell: return "bell";
    case StripSymbol::rseven: return "rseven";
    case StripSymbol::bseven: return "bseven";
    case StripSymbol::pound: return "pound";
    case StripSymbol::melon: return "melon";
    case StripSymbol::gbar: return "gbar";
    case StripSymbol::ybar: return "ybar";
    case StripSymbol::rbar: return "rbar";
    case StripSymbol::blue_s: return "blue S";
    case StripSymbol::red_s: return "red S";
  }
  // This is reached only by a value outside the eleven listed enumerators. "?" matches no name in
  // kExpected, so such a cell fails every comparison instead of passing silently.
  return "?";
}

// This is one row of the expected window table for a 1-based position p. Top, middle and bottom
// are the three visible cells, and line_symbol is the middle cell's name as a word.
struct WindowRow {
  int p;
  const char* picture;
  const char* top;
  const char* middle;
  const char* bottom;
  // line_symbol is "" where an S ball sits on the line, at positions 9 and 15. streak_colour is ""
  // where no S ball is anywhere in the window.
  const char* line_symbol;
  const char* streak_colour;
  // This is the row holding the window's S ball, or Row::none. In the table only positions 8 to 10
  // (blue) and 14 to 16 (red) have one.
  Row s_ball_row;
};

// What each position shows, written out in full.
const WindowRow kExpected[] = {
    {1, "cbp", "cherry", "bell", "pound", "bell", "", Row::none},
    {2, "bps", "bell", "pound", "bseven", "pound", "", Row::none},
    {3, "psb", "pound", "bseven", "ybar", "bseven", "", Row::none},
    {4, "sbc", "bseven", "ybar", "cherry", "ybar", "", Row::none},
    {5, "bcm", "ybar", "cherry", "melon", "cherry", "", Row::none},
    {6, "cmp", "cherry", "melon", "pound", "melon", "", Row::none},
    {7, "mps", "melon", "pound", "rbar", "pound", "", Row::none},
    {8, "psc", "pound", "rbar", "blue S", "rbar", "blue", Row::bottom},
    {9, "scp", "rbar", "blue S", "pound", "", "blue", Row::middle},
    {10, "cpb", "blue S", "pound", "gbar", "pound", "blue", Row::top},
    {11, "pbs", "pound", "gbar", "bseven", "gbar", "", Row::none},
    {12, "bsm", "gbar", "bseven", "melon", "bseven", "", Row::none},
    {13, "sms", "bseven", "melon", "rseven", "melon", "", Row::none},
    {14, "msp", "melon", "rseven", "red S", "rseven", "red", Row::bottom},
    {15, "spc", "rseven", "red S", "cherry", "", "red", Row::middle},
    {16, "pcb", "red S", "cherry", "bell", "cherry", "red", Row::top},
};

// Every field of all 16 positions is checked against the literal table. SCOPED_TRACE names the
// failing position, so a change to the strip or the window table points straight at it.
TEST(ReelStrip, WindowTableRowByRow) {
  for (const WindowRow& e : kExpected) {
    SCOPED_TRACE("position " + std::to_string(e.p));
    const ReelWindow& w = window_at(e.p);
    EXPECT_EQ(image_name(w.picture), e.picture);
    EXPECT_EQ(name_of(w.top), e.top);
    EXPECT_EQ(name_of(w.middle), e.middle);
    EXPECT_EQ(name_of(w.bottom), e.bottom);
    EXPECT_EQ(fixed_word_text(w.line_symbol), e.line_symbol);
    EXPECT_EQ(fixed_word_text(w.streak_colour), e.streak_colour);
    EXPECT_EQ(w.s_ball_row, e.s_ball_row);
  }
}

// The windows are rebuilt independently from kStrip, which is indexed from 0 while positions count
// from 1.
TEST(ReelStrip, WindowsShowThreeConsecutiveCellsOfOneCyclicStrip) {
  for (int p = 1; p <= kPositions; ++p) {
    SCOPED_TRACE("position " + std::to_string(p));
    const ReelWindow& w = window_at(p);
    // The neighbours wrap round the strip. Position 1's top is position 16's cell, and position
    // 16's bottom is position 1's cell. So with kPositions of 16, p = 1 gives above = 16, and p =
    // 16 gives below = 1.
    int above = p == 1 ? kPositions : p - 1;
    int below = p == kPositions ? 1 : p + 1;
    EXPECT_EQ(w.middle, kStrip[p - 1]);
    EXPECT_EQ(w.top, kStrip[above - 1]);
    EXPECT_EQ(w.bottom, kStrip[below - 1]);
    // The window of the next position has this one's middle on top.
    EXPECT_EQ(window_at(below).top, w.middle);
  }
}

// The derived columns are checked against a rule rather than the literal table, so a table that is
// self-consistent but wrong in one column still fails.
TEST(ReelStrip, LineSymbolAndStreakColourFollowFromTheCells) {
  for (int p = 1; p <= kPositions; ++p) {
    SCOPED_TRACE("position " + std::to_string(p));
    const ReelWindow& w = window_at(p);
    // An S ball on the line gives no line symbol (an empty word); any other middle cell gives its
    // own name.
    bool s_on_line = w.middle == StripSymbol::blue_s || w.middle == StripSymbol::red_s;
    EXPECT_EQ(std::string(fixed_word_text(w.line_symbol)), s_on_line ? "" : name_of(w.middle));

    // These start as "no S ball" and stay that way unless a cell below holds a blue S or a red S.
    Word colour = Word::unset;
    Row row = Row::none;
    const std::pair<StripSymbol, Row> cells[] = {
        {w.top, Row::top}, {w.middle, Row::middle}, {w.bottom, Row::bottom}};
    // The cells are scanned top to bottom, and a later S ball would overwrite an earlier one. The
    // blue S and red S are six places apart on the strip, so no window ever holds both.
    for (auto [cell, r] : cells) {
      if (cell == StripSymbol::blue_s) colour = Word::blue, row = r;
      if (cell == StripSymbol::red_s) colour = Word::red, row = r;
    }
    EXPECT_EQ(w.streak_colour, colour);
    EXPECT_EQ(w.s_ball_row, row);
  }
}

// The strip's 16 cells are counted by name, giving 3 + 2 + 2 + 2 + 7 × 1 = 16, so every cell is
// accounted for.
TEST(ReelStrip, SymbolCountsOnTheWinLine) {
  std::map<std::string, int> count;
  for (StripSymbol s : kStrip) ++count[name_of(s)];
  EXPECT_EQ(count, (std::map<std::string, int>{{"pound", 3},
                                               {"bseven", 2},
                                               {"melon", 2},
                                               {"cherry", 2},
                                               {"blue S", 1},
                                               {"red S", 1},
                                               {"bell", 1},
                                               {"ybar", 1},
                                               {"rbar", 1},
                                               {"gbar", 1},
                                               {"rseven", 1}}));
}

// The set keeps 16 distinct images only if no two positions share a picture.
TEST(ReelStrip, EachPositionHasItsOwnPicture) {
  std::set<Image> pictures;
  for (int p = 1; p <= kPositions; ++p) pictures.insert(window_at(p).picture);
  EXPECT_EQ(pictures.size(), 16u);
}

// Each of the nine paying symbols maps to a window with that symbol in the middle. For example,
// cherry gives "bcm", which is position 5, even though position 16 also has cherry on the line.
TEST(SpinInWindows, PictureForEachSymbolShowsItOnTheWinLine) {
  const std::pair<Word, const char*> expected[] = {
      {Word::cherry, "bcm"}, {Word::bell, "cbp"},  {Word::rseven, "msp"},
      {Word::bseven, "bsm"}, {Word::pound, "cpb"}, {Word::melon, "sms"},
      {Word::gbar, "pbs"},   {Word::ybar, "sbc"},  {Word::rbar, "psc"},
  };
  for (auto [symbol, picture] : expected) {
    SCOPED_TRACE(std::string(fixed_word_text(symbol)));
    auto got = spin_in_picture(symbol);
    ASSERT_TRUE(got);
    EXPECT_EQ(image_name(*got), picture);
  }
  // The table's positions agree with the window table.
  for (const SpinInWindow& s : kSpinInWindows) {
    EXPECT_EQ(window_at(s.position).picture, s.picture);
    EXPECT_EQ(window_at(s.position).line_symbol, s.line_symbol);
  }
}

// Words that are not strip symbols give an empty optional. These include the unset word, a word
// like yes, and a freshly interned word.
TEST(SpinInWindows, NoPictureForTheEmptySymbolOrOtherWords) {
  WordTable words;
  EXPECT_FALSE(spin_in_picture(Word::unset));
  EXPECT_FALSE(spin_in_picture(Word::yes));
  EXPECT_FALSE(spin_in_picture(words.intern("banana")));
}

// Any integer is folded into 1..16 as if taken modulo 16. For example, 0 → 16, -1 → 15, 17 → 1, 33
// → 1 and -16 → 16.
TEST(ReelPosition, WrapsRoundTheStrip) {
  const std::pair<int, int> cases[] = {{1, 1},   {16, 16}, {0, 16},  {17, 1},
                                       {-1, 15}, {33, 1},  {-16, 16}};
  for (auto [stored, wrapped] : cases) EXPECT_EQ(wrap_position(stored), wrapped) << stored;
}

// This fixture gives each test a fresh Rig, whose images can be read back per slot.
class ShowReelPosition : public ::testing::Test {
 protected:
  test::Rig rig;
  // m is a reference into rig. Because it is declared after rig, it binds once rig is constructed.
  Machine& m = rig.m;
};

// Position 8 ("psc") has rbar on the line and the blue S at the bottom. The reel's stored position
// stays 3, so showing a position never moves the reel.
TEST_F(ShowReelPosition, SetsPictureLineSymbolAndSquareButNotThePosition) {
  for (int k = 1; k <= 3; ++k) {
    m.reel_pos(k) = 3;
    show_reel_position(m, k, 8);
    EXPECT_EQ(rig.image(reel_slot(k)), Image::psc);
    EXPECT_EQ(m.line_symbol(k), Word::rbar);
    EXPECT_EQ(m.streak_square(k), Word::blue);  // S ball in the bottom row
    EXPECT_EQ(m.reel_pos(k), 3);
  }
  // Position 16 puts the red S on top and cherry on the line. Only reel 2 is shown here, so the
  // checks below prove reel 1 keeps what the loop gave it.
  show_reel_position(m, 2, 16);
  EXPECT_EQ(rig.image(SlotId::reel2), Image::pcb);
  EXPECT_EQ(m.line_symbol2, Word::cherry);
  EXPECT_EQ(m.streak_square2, Word::red);  // S ball in the top row
  // Other reels are left alone.
  EXPECT_EQ(rig.image(SlotId::reel1), Image::psc);
  EXPECT_EQ(m.streak_square1, Word::blue);
}

// All 16 positions are tried with three prior square values each. The square changes only where
// the window has an S ball, and then takes that ball's colour.
TEST_F(ShowReelPosition, PositionWithoutAnSBallKeepsTheSquare) {
  for (int p = 1; p <= kPositions; ++p) {
    for (Word before : {Word::unset, Word::blue, Word::red}) {
      m.streak_square3 = before;
      show_reel_position(m, 3, p);
      Word colour = window_at(p).streak_colour;
      EXPECT_EQ(m.streak_square3, colour == Word::unset ? before : colour) << p;
    }
  }
}

// Positions 9 and 15 put the blue S and the red S on the line. Both give Word::unset, so three S
// balls on the line compare equal whatever their colours.
TEST_F(ShowReelPosition, SBallsOnTheLineGiveEqualEmptySymbols) {
  show_reel_position(m, 1, 9);
  show_reel_position(m, 2, 15);
  show_reel_position(m, 3, 9);
  EXPECT_EQ(m.line_symbol1, Word::unset);
  EXPECT_EQ(m.line_symbol1, m.line_symbol2);
  EXPECT_EQ(m.line_symbol2, m.line_symbol3);
}

// Out-of-range positions wrap as wrap_position does. 17 shows position 1 ("cbp", bell), 0 shows
// position 16 (red S on top), and -1 shows position 15 (red S on the line, so no symbol).
TEST_F(ShowReelPosition, OutOfRangePositionGoesRoundTheStrip) {
  show_reel_position(m, 1, 17);
  EXPECT_EQ(rig.image(SlotId::reel1), Image::cbp);
  EXPECT_EQ(m.line_symbol1, Word::bell);
  show_reel_position(m, 2, 0);
  EXPECT_EQ(rig.image(SlotId::reel2), Image::pcb);
  EXPECT_EQ(m.line_symbol2, Word::cherry);
  EXPECT_EQ(m.streak_square2, Word::red);
  show_reel_position(m, 3, -1);
  EXPECT_EQ(rig.image(SlotId::reel3), Image::spc);
  EXPECT_EQ(m.line_symbol3, Word::unset);
}

}  // namespace
}  // namespace plindle
