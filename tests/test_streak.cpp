// The streak feature: the grid lit from the reels, the streak run and the
// grid's line animations.
#include <gtest/gtest.h>

#include <array>
#include <set>

#include "case_names.hpp"
#include "ground/shared.hpp"
#include "payouts/pay_table.hpp"
#include "payouts/win_line.hpp"
#include "reels/strip.hpp"
#include "rig.hpp"
#include "streak/grid.hpp"
#include "streak/line_animations.hpp"
#include "streak/streak_run.hpp"

namespace plindle::test {
namespace {

using W = Word;
constexpr Image S = Image::slight, B = Image::sblue, R = Image::sred;

struct StreakRig : Rig {
  // Runs ticks until `done` holds; false if it did not within a minute.
  template <class Pred>
  bool run_until(Pred done) {
    Millis end = m.now() + 60000;
    while (!done())
      if (!m.step(end)) return false;
    return true;
  }
  void tick(TimerId t) {
    ASSERT_TRUE(m.running(t)) << timer_info(t).name;
    m.advance_to(m.scheduler.due(static_cast<std::size_t>(t)));
  }
  std::array<Image, 9> grid() const {
    std::array<Image, 9> g{};
    for (int k = 1; k <= 9; ++k) g[k - 1] = image(grid_slot(k));
    return g;
  }
  std::set<int> lit() const {
    std::set<int> s;
    for (int k = 1; k <= 9; ++k)
      if (image(grid_slot(k)) != S) s.insert(k);
    return s;
  }
};

// --- The grid ---

struct GridCase {
  int p1, p2, p3;
  std::array<Image, 9> grid;
  Word c1, c2, c3;
};

class GridFromPositions : public ::testing::TestWithParam<GridCase> {};

TEST_P(GridFromPositions, LightsTheSquareOfEachSBallInItsRow) {
  const GridCase& p = GetParam();
  StreakRig r;
  r.m.reel1_pos = static_cast<std::int16_t>(p.p1);
  r.m.reel2_pos = static_cast<std::int16_t>(p.p2);
  r.m.reel3_pos = static_cast<std::int16_t>(p.p3);
  light_streak_squares(r.m);
  EXPECT_EQ(r.grid(), p.grid);
  EXPECT_EQ(r.m.streak_square1, p.c1);
  EXPECT_EQ(r.m.streak_square2, p.c2);
  EXPECT_EQ(r.m.streak_square3, p.c3);
}

INSTANTIATE_TEST_SUITE_P(
    Positions, GridFromPositions,
    ::testing::Values(
        // blue bottom, red middle, red top: a mixed streak
        GridCase{8, 15, 16, {S, S, R, S, R, S, B, S, S}, W::blue, W::red, W::red},
        GridCase{10, 10, 10, {B, B, B, S, S, S, S, S, S}, W::blue, W::blue, W::blue},
        GridCase{9, 14, 1, {S, S, S, B, S, S, S, R, S}, W::blue, W::red, W::unset},
        GridCase{7, 11, 16, {S, S, R, S, S, S, S, S, S}, W::unset, W::unset, W::red},
        GridCase{1, 12, 13, {S, S, S, S, S, S, S, S, S}, W::unset, W::unset, W::unset},
        // stray stored positions light nothing, not the S ball round the strip
        GridCase{0, 17, 9, {S, S, S, S, S, B, S, S, S}, W::unset, W::unset, W::blue}),
    [](const auto& test) {
      return case_name({test.param.p1, test.param.p2, test.param.p3});
    });

TEST(StreakGrid, LightingAddsToWhatIsLitAndKeepsColoursOfBlankReels) {
  StreakRig r;
  r.m.reel1_pos = 8;
  r.m.reel2_pos = 15;
  r.m.reel3_pos = 16;
  light_streak_squares(r.m);
  r.m.reel1_pos = 3;   // no S ball
  r.m.reel2_pos = 10;  // blue, top row
  r.m.reel3_pos = 12;  // no S ball
  light_streak_squares(r.m);
  EXPECT_EQ(r.grid(), (std::array<Image, 9>{S, B, R, S, R, S, B, S, S}));
  EXPECT_EQ(r.m.streak_square1, W::blue);
  EXPECT_EQ(r.m.streak_square2, W::blue);
  EXPECT_EQ(r.m.streak_square3, W::red);
}

TEST(StreakGrid, ClearingUnlightsAllButAHeldReelKeepsItsColour) {
  StreakRig r;
  r.m.reel1_pos = 16;
  r.m.reel2_pos = 9;
  r.m.reel3_pos = 8;
  light_streak_squares(r.m);
  r.m.held2 = W::yes;
  clear_streak_grid(r.m);
  EXPECT_TRUE(r.lit().empty());
  EXPECT_EQ(r.m.streak_square1, W::unset);
  EXPECT_EQ(r.m.streak_square2, W::blue);
  EXPECT_EQ(r.m.streak_square3, W::unset);
  light_streak_squares(r.m);  // the held reel's square comes back with the others
  EXPECT_EQ(r.image(SlotId::grid5), B);
}

// --- The streak run ---

TEST(StreakRun, FirstRunOpensATickLateThenFlashesTheNameAndStarts) {
  StreakRig r;
  r.m.streak_colour = W::red;
  r.m.enable(TimerId::start_winstreak);
  r.m.show_text("     * RED STREAK *");
  r.tick(TimerId::start_winstreak);  // winstreak_step 0: only counts on
  EXPECT_TRUE(r.cues.empty());
  EXPECT_FALSE(r.enabled(SlotId::start));
  r.tick(TimerId::start_winstreak);
  EXPECT_EQ(r.take_cues(), std::vector<Cue>{Cue::winner});
  for (int step = 2; step <= 19; ++step) {
    r.tick(TimerId::start_winstreak);
    EXPECT_EQ(r.display(), step % 2 ? "     * RED STREAK *" : "") << step;
  }
  EXPECT_FALSE(r.m.running(TimerId::spinreel1));
  r.tick(TimerId::start_winstreak);
  EXPECT_EQ(r.display(), "    ** HERE WE GO **");
  EXPECT_FALSE(r.m.running(TimerId::start_winstreak));
  EXPECT_TRUE(r.m.running(TimerId::redstreak));
  EXPECT_FALSE(r.m.running(TimerId::bluestreak));
  EXPECT_TRUE(r.m.running(TimerId::spinreel1));
  EXPECT_FALSE(r.enabled(SlotId::stopper));
  EXPECT_FALSE(r.enabled(SlotId::start));

  EXPECT_EQ(r.m.winstreak_step, 1);  // a later run opens with the cue
}

TEST(StreakRun, MixedAndBlueNamesFlashTheirOwnTexts) {
  for (auto [colour, text] :
       {std::pair{W::mixed, "    * MIXED STREAK *"}, std::pair{W::blue, "     * BLUE STREAK *"}}) {
    StreakRig r;
    r.m.streak_colour = colour;
    r.m.winstreak_step = 3;
    r.m.enable(TimerId::start_winstreak);
    r.tick(TimerId::start_winstreak);
    EXPECT_EQ(r.display(), text);
  }
}

// Each prize step, drawn by a red streak, leaves a line on the reels that the
// pay table pays with that step's prize.
class PrizeStep : public ::testing::TestWithParam<int> {};

TEST_P(PrizeStep, ReelsRestOnALineThatPaysThePrize) {
  int step = GetParam();
  StreakRig r;
  r.m.streak_colour = W::red;
  r.m.reel1_pos = 3;
  r.m.reel2_pos = 4;
  r.m.reel3_pos = 5;
  r.rnd({(step - 0.5) / 11});
  begin_streak(r.m);
  ASSERT_TRUE(r.run_until([&] { return r.m.running(TimerId::cash_win); }));

  float prize = kLadderPrizes[static_cast<std::size_t>(step - 1)];
  EXPECT_EQ(r.m.streak_prize, step);
  EXPECT_EQ(r.m.win_value, prize);
  EXPECT_EQ(r.m.last_win, prize);
  EXPECT_EQ(r.m.streak_total, prize);
  for (int k = 1; k <= 3; ++k) {
    // The window shown holds the line symbol in its middle row.
    Image shown = r.image(reel_slot(k));
    bool found = false;
    for (const ReelWindow& w : kWindows)
      if (w.picture == shown) {
        found = true;
        EXPECT_EQ(w.line_symbol, r.m.line_symbol(k)) << "reel " << k;
      }
    EXPECT_TRUE(found) << "reel " << k;
  }
  EXPECT_EQ(r.m.reel1_pos, 3);  // the stops only show the prize
  EXPECT_EQ(r.m.reel2_pos, 4);
  EXPECT_EQ(r.m.reel3_pos, 5);
  for (int k = 1; k <= 11; ++k) EXPECT_EQ(r.image(cash_slot(k)), cash_dark(k));

  Rig judge;
  judge.m.line_symbol1 = r.m.line_symbol1;
  judge.m.line_symbol2 = r.m.line_symbol2;
  judge.m.line_symbol3 = r.m.line_symbol3;
  evaluate_win_line(judge.m);
  EXPECT_EQ(judge.m.win_value, prize);
}

INSTANTIATE_TEST_SUITE_P(Steps, PrizeStep, ::testing::Range(1, 12));

TEST(StreakRun, MixedSevensAndAnyBarsLines) {
  for (auto [rnd, a, b, c, prize] : {std::tuple{0.2, W::rseven, W::bseven, W::rseven, 1.6f},
                                     std::tuple{0.4, W::gbar, W::ybar, W::rbar, 2.4f}}) {
    StreakRig r;
    r.m.streak_colour = W::blue;  // steps 2 and 4 of 8
    r.rnd({rnd});
    begin_streak(r.m);
    ASSERT_TRUE(r.run_until([&] { return r.m.running(TimerId::cash_win); }));
    EXPECT_EQ(r.m.line_symbol1, a);
    EXPECT_EQ(r.m.line_symbol2, b);
    EXPECT_EQ(r.m.line_symbol3, c);
    EXPECT_EQ(r.m.win_value, prize);
  }
}

struct RangeCase {
  Word colour;
  double rnd;
  int step;
};

class PrizeRange : public ::testing::TestWithParam<RangeCase> {};

TEST_P(PrizeRange, ColourBoundsThePrize) {
  const RangeCase& p = GetParam();
  StreakRig r;
  r.m.streak_colour = p.colour;
  r.m.streak_prize = 4;  // left by an earlier run
  r.rnd({p.rnd});
  begin_streak(r.m);
  EXPECT_FALSE(r.enabled(SlotId::start));
  EXPECT_TRUE(r.m.running(TimerId::spinreel1));
  EXPECT_EQ(r.m.streak_prize, p.step);
}

INSTANTIATE_TEST_SUITE_P(
    Colours, PrizeRange,
    ::testing::Values(RangeCase{W::red, 0.0, 1}, RangeCase{W::red, 0.99999, 11},
                      RangeCase{W::blue, 0.0, 1}, RangeCase{W::blue, 0.99999, 8},
                      RangeCase{W::mixed, 0.0, 1}, RangeCase{W::mixed, 0.5, 3},
                      RangeCase{W::mixed, 0.99999, 5},
                      // no colour: no draw, the last prize step is played again
                      RangeCase{W::unset, 0.99999, 4}),
    [](const auto& test) {
      return case_name({test.param.colour, "rnd", test.param.rnd});
    });

TEST(StreakRun, ReelsStopInTurnAndTheWinComesWithTheLast) {
  StreakRig r;
  r.m.streak_colour = W::blue;
  r.m.win_value = 3;  // the line the streak was found on
  r.rnd({0.8});       // step 7: three yellow bars, £5
  begin_streak(r.m);

  auto spinning = [&] {
    return int{r.m.running(TimerId::spinreel1)} + r.m.running(TimerId::spinreel2) +
           r.m.running(TimerId::spinreel3);
  };
  ASSERT_TRUE(r.run_until([&] { return !r.m.running(TimerId::spinreel1); }));
  EXPECT_TRUE(r.m.running(TimerId::spinreel2));
  EXPECT_EQ(spinning(), 1);
  EXPECT_EQ(r.image(SlotId::reel1), Image::sbc);
  EXPECT_EQ(r.m.line_symbol1, W::ybar);
  EXPECT_NE(r.image(SlotId::reel2), Image::sbc);
  EXPECT_EQ(r.m.win_value, 3);

  ASSERT_TRUE(r.run_until([&] { return !r.m.running(TimerId::spinreel2); }));
  EXPECT_TRUE(r.m.running(TimerId::spinreel3));
  EXPECT_EQ(spinning(), 1);
  EXPECT_EQ(r.image(SlotId::reel2), Image::sbc);
  EXPECT_NE(r.image(SlotId::reel3), Image::sbc);
  EXPECT_EQ(r.m.win_value, 3);

  ASSERT_TRUE(r.run_until([&] { return !r.m.running(TimerId::spinreel3); }));
  EXPECT_EQ(r.image(SlotId::reel3), Image::sbc);
  EXPECT_EQ(r.m.win_value, 5);
  EXPECT_TRUE(r.m.running(TimerId::cash_win));
  EXPECT_EQ(r.take_cues(), (std::vector<Cue>{Cue::reelstop, Cue::reelstop, Cue::reelstop}));
}

TEST(StreakRun, AStreakOverAPayingLinePaysTheStreakPrizeAlone) {
  StreakRig r;
  // Reels 1 and 2 held on the blue S ball in the top row; three good holds
  // let reel 3 complete the line of pounds under it.
  for (int k = 1; k <= 2; ++k) {
    r.m.reel_pos(k) = 10;
    show_reel_position(r.m, k, 10);
  }
  r.m.held1 = r.m.held2 = W::yes;
  r.m.good_holds = 3;
  r.m.drift = 20;
  r.rnd({Rig::pos(10), 0.8});  // reel 3 to position 10; prize step 7, £5
  r.click(SlotId::start);
  ASSERT_TRUE(r.run_until([&] { return r.m.running(TimerId::start_winstreak); }));
  EXPECT_EQ(r.m.streak_colour, W::blue);
  EXPECT_EQ(r.m.win_value, 1.0f);  // the line of pounds
  EXPECT_EQ(r.grid(), (std::array<Image, 9>{B, B, B, S, S, S, S, S, S}));

  ASSERT_TRUE(r.run_until([&] { return r.m.running(TimerId::start_repeatchance); }));
  EXPECT_NEAR(r.m.bank, 5.0f, 1e-4);
  EXPECT_EQ(r.m.last_win, 5.0f);
  EXPECT_EQ(r.m.streak_total, 5.0f);
  EXPECT_EQ(r.image(SlotId::reel1), Image::sbc);  // the prize line is on show
  EXPECT_EQ(r.m.reel1_pos, 10);                   // but the reels are where they were
  EXPECT_EQ(r.m.reel2_pos, 10);
  EXPECT_EQ(r.m.reel3_pos, 10);
  EXPECT_TRUE(r.m.running(TimerId::bluestreak));
  EXPECT_EQ(r.m.streak_square1, W::unset);  // the animation owns the grid now
  EXPECT_FALSE(r.enabled(SlotId::start));
}

// --- The line animations ---

TEST(StreakAnimation, StartsOnAnEmptyGridThenFrameOne) {
  StreakRig r;
  r.m.reel1_pos = 8;
  r.m.reel2_pos = 15;
  r.m.reel3_pos = 16;
  light_streak_squares(r.m);
  tick_redstreak(r.m);
  EXPECT_TRUE(r.lit().empty());
  EXPECT_EQ(r.m.streak_square1, W::unset);
  EXPECT_EQ(r.m.streak_square2, W::unset);
  EXPECT_EQ(r.m.streak_square3, W::unset);
  tick_redstreak(r.m);
  EXPECT_EQ(r.grid(), (std::array<Image, 9>{R, S, S, S, R, S, S, S, R}));
  EXPECT_EQ(r.m.streak_line, 2);
}

// The squares of a frame, from the shape of the sequence: turning lines,
// diagonal bands swept from each corner, the fill and the emptying.
std::set<int> expected_frame(int f) {
  auto squares = [](auto pick) {
    std::set<int> s;
    for (int row = 1; row <= 3; ++row)
      for (int col = 1; col <= 3; ++col)
        if (pick(row, col)) s.insert((row - 1) * 3 + col);
    return s;
  };
  if (f <= 12) {
    static const std::set<int> kTurn[] = {{1, 5, 9}, {2, 5, 8}, {3, 5, 7}, {4, 5, 6}};
    return kTurn[(f - 1) % 4];
  }
  if (f <= 32) {
    int band = (f - 13) % 5, sweep = (f - 13) / 5;
    return squares([&](int row, int col) {
      switch (sweep) {
        case 0: return row + col - 2 == band;       // from top left
        case 1: return 3 - col + row - 1 == band;   // from top right
        case 2: return 6 - row - col == band;       // from bottom right
        default: return 3 - row + col - 1 == band;  // from bottom left
      }
    });
  }
  static const int kFill[] = {3, 6, 9, 8, 7, 4, 1, 2, 5};
  static const int kEmpty[] = {5, 8, 7, 4, 1, 2, 3, 6};
  std::set<int> s;
  for (int i = 0; i < 9 && i <= f - 33; ++i) s.insert(kFill[i]);
  for (int i = 0; i < 8 && i < f - 41; ++i) s.erase(kEmpty[i]);
  return s;
}

TEST(StreakAnimation, FramesFollowTheLightShowAndLoopAfterADarkFrame) {
  StreakRig red, blue, mixed;
  red.m.streak_line = blue.m.streak_line = mixed.m.streak_line = 1;
  for (int f = 1; f <= 51; ++f) {
    tick_redstreak(red.m);
    tick_bluestreak(blue.m);
    tick_mixedstreak(mixed.m);
    SCOPED_TRACE(f);
    std::set<int> want = f == 50 ? std::set<int>{} : expected_frame(f == 51 ? 1 : f);
    EXPECT_EQ(red.lit(), want);
    EXPECT_EQ(blue.lit(), want);
    EXPECT_EQ(mixed.lit(), want);
    for (int k : want) {
      EXPECT_EQ(red.image(grid_slot(k)), R);
      EXPECT_EQ(blue.image(grid_slot(k)), B);
    }
  }
  EXPECT_EQ(red.m.streak_line, 2);
}

TEST(StreakAnimation, MixedFrame41IsAChequerboardFromABlueCorner) {
  StreakRig r;
  r.m.streak_line = 41;
  tick_mixedstreak(r.m);
  EXPECT_EQ(r.grid(), (std::array<Image, 9>{B, R, B, R, B, R, B, R, B}));
}

}  // namespace
}  // namespace plindle::test
