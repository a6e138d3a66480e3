// Where the reels stop: one draw per free reel, the redraw rules, the streak
// denial and the hand-overs between reels.
#include <gtest/gtest.h>

#include <vector>

#include "reel_helpers.hpp"
#include "reels/stopping.hpp"

namespace plindle {
namespace {

using test::hold_at;
using test::Rig;

// A spare forced value left after every spin shows that no extra draw was made.
constexpr double kSpare = 0.5;

class Stopping : public ::testing::Test {
 protected:
  Stopping() {
    // With a single credit nothing is offered at the end of the spin, so the
    // only draws are those of the reels.
    m.credits = 1;
  }

  // Forces the reel draws (positions) and starts a paid game.
  void start(const std::vector<int>& positions) {
    std::vector<double> values;
    for (int p : positions) values.push_back(Rig::pos(p));
    values.push_back(kSpare);
    rig.rnd(values);
    rig.click(SlotId::start);
  }
  void expect_all_draws_used() { EXPECT_EQ(m.random.forced_left(), 1u); }

  Rig rig;
  Machine& m = rig.m;
};

TEST_F(Stopping, EachFreeReelDrawsOnceLeftToRight) {
  m.drift = 20;
  start({5, 6, 7});
  test::run_reels(rig);
  expect_all_draws_used();
  EXPECT_EQ(m.reel1_pos, 5);
  EXPECT_EQ(m.reel2_pos, 6);
  EXPECT_EQ(m.reel3_pos, 7);
  EXPECT_EQ(rig.image(SlotId::reel1), Image::bcm);
  EXPECT_EQ(rig.image(SlotId::reel2), Image::cmp);
  EXPECT_EQ(rig.image(SlotId::reel3), Image::mps);
  EXPECT_EQ(m.line_symbol1, Word::cherry);
  EXPECT_EQ(m.line_symbol2, Word::melon);
  EXPECT_EQ(m.line_symbol3, Word::pound);
  EXPECT_EQ(rig.display(), test::bank_line("0"));
}

TEST_F(Stopping, HeldReelTwoIsSkipped) {
  hold_at(m, 2, 11);
  start({5, 7});
  rig.wait(250);  // reel 1 stops on its 5th tick after start-up
  EXPECT_FALSE(m.running(TimerId::reelspin2));
  EXPECT_TRUE(m.running(TimerId::reelspin3));
  test::run_reels(rig);
  expect_all_draws_used();
  EXPECT_EQ(m.reel1_pos, 5);
  EXPECT_EQ(m.reel2_pos, 11);
  EXPECT_EQ(m.reel3_pos, 7);
  EXPECT_EQ(rig.image(SlotId::reel2), Image::pbs);
}

TEST_F(Stopping, AllReelsHeldEndsTheSpinOnTheFirstTick) {
  hold_at(m, 1, 5);
  hold_at(m, 2, 6);
  hold_at(m, 3, 7);
  start({});
  rig.wait(50);
  EXPECT_FALSE(test::reels_spinning(m));
  EXPECT_EQ(m.random.forced_left(), 1u);
  EXPECT_EQ(rig.display(), test::bank_line("0"));
  EXPECT_EQ(m.held1, Word::no);  // the end of the spin released the holds
}

TEST_F(Stopping, PairHeldOnReelsTwoAndThreeIsNotCompletedByReelOne) {
  struct Case {
    int reel2, reel3;        // the held pair
    std::vector<int> draws;  // reel 1's draws; the last one stands
  };
  const Case cases[] = {
      {6, 13, {6, 13, 2}},      // melons: neither melon position stands
      {9, 15, {9, 15, 15, 4}},  // two S balls ("" and ""): neither S position stands
      {2, 7, {10, 2, 7, 1}},    // pounds at three positions
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "pair at " << c.reel2 << ", " << c.reel3);
    Rig r;
    r.m.credits = 1;
    hold_at(r.m, 2, c.reel2);
    hold_at(r.m, 3, c.reel3);
    std::vector<double> values;
    for (int p : c.draws) values.push_back(Rig::pos(p));
    values.push_back(kSpare);
    r.rnd(values);
    r.click(SlotId::start);
    r.wait(250);
    EXPECT_EQ(r.m.reel1_pos, c.draws.back());
    EXPECT_EQ(r.m.random.forced_left(), 1u);
    EXPECT_FALSE(test::reels_spinning(r.m));
    EXPECT_EQ(r.m.reel2_pos, c.reel2);
    EXPECT_EQ(r.m.reel3_pos, c.reel3);
    // The spin ended there: the holds are released.
    EXPECT_EQ(r.m.held2, Word::no);
    EXPECT_EQ(r.m.held3, Word::no);
  }
}

TEST_F(Stopping, PairHeldOnReelsOneAndThreeIsNotCompletedByReelTwo) {
  hold_at(m, 1, 5);
  hold_at(m, 3, 16);  // cherries
  start({5, 16, 5, 1});
  test::run_reels(rig);
  expect_all_draws_used();
  EXPECT_EQ(m.reel2_pos, 1);
  EXPECT_EQ(m.line_symbol2, Word::bell);
  EXPECT_FALSE(m.running(TimerId::reelspin3));
  EXPECT_EQ(rig.display(), test::bank_line("0"));
}

TEST_F(Stopping, ReelThreeCompletesALineOnlyAfterThreeGoodHoldsAndWithAHoldOrDrift) {
  struct Case {
    std::int16_t good_holds;
    float drift;
    bool hold_reel1;
    bool stands;
  };
  const Case cases[] = {
      {0, 20, false, false},                          // line rule
      {2, 20, false, false},                          // line rule
      {0, 0, true, false},                            // line rule, whatever is held
      {3, 14.99f, false, false},                      // pot rule: low drift, nothing held
      {3, 15, false, true},      {3, 0, true, true},  // a hold lifts the pot rule
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "good holds " << c.good_holds << " drift " << c.drift
                                      << " reel 1 held " << c.hold_reel1);
    Rig r;
    r.m.credits = 1;
    std::vector<double> values;
    if (c.hold_reel1)
      hold_at(r.m, 1, 1);
    else
      values.push_back(Rig::pos(1));
    // Reel 2 on the bell too, then reel 3: bell, and bell again, then cherry.
    for (int p : {1, 1, 1, 5}) values.push_back(Rig::pos(p));
    r.rnd(values);
    r.click(SlotId::start);
    r.m.good_holds = c.good_holds;  // set after the Start press, which may reset it
    r.m.drift = c.drift;
    test::run_reels(r);
    EXPECT_EQ(r.m.reel2_pos, 1);
    if (c.stands) {
      EXPECT_EQ(r.m.reel3_pos, 1);
      EXPECT_EQ(r.m.line_symbol3, Word::bell);
      EXPECT_EQ(r.m.random.forced_left(), 2u);
    } else {
      EXPECT_EQ(r.m.reel3_pos, 5);
      EXPECT_EQ(r.m.line_symbol3, Word::cherry);
      EXPECT_EQ(r.m.random.forced_left(), 0u);
    }
  }
}

TEST_F(Stopping, ThreeSBallsOnTheLineCountAsALineOfThree) {
  m.drift = 20;
  start({9, 15, 9, 3});
  test::run_reels(rig);
  expect_all_draws_used();
  EXPECT_EQ(m.reel3_pos, 3);
}

TEST_F(Stopping, LowDriftDeniesTheThirdStreakSquare) {
  struct Case {
    float drift;
    int reel1, reel2;
    bool denied;
  };
  const Case cases[] = {
      {14.99f, 9, 16, true}, {0, 8, 14, true},
      {15, 9, 16, false},    {0, 9, 5, false},  // only one square lit
      {0, 5, 16, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << "drift " << c.drift << " reels " << c.reel1 << ", " << c.reel2);
    Rig r;
    r.m.credits = 1;
    r.rnd({Rig::pos(c.reel1), Rig::pos(c.reel2), Rig::pos(15), kSpare});
    r.click(SlotId::start);
    r.m.drift = c.drift;
    test::run_reels(r);
    EXPECT_EQ(r.m.random.forced_left(), 1u);
    if (c.denied) {
      EXPECT_EQ(r.m.reel3_pos, 12);
      EXPECT_EQ(r.image(SlotId::reel3), Image::bsm);
      EXPECT_EQ(r.m.line_symbol3, Word::bseven);
      EXPECT_EQ(r.m.streak_square3, Word::unset);
    } else {
      EXPECT_EQ(r.m.reel3_pos, 15);
      EXPECT_EQ(r.image(SlotId::reel3), Image::spc);
      EXPECT_EQ(r.m.line_symbol3, Word::unset);
      EXPECT_EQ(r.m.streak_square3, Word::red);
    }
  }
}

TEST_F(Stopping, StreakDenialAppliesToAHeldReelThree) {
  show_reel_position(m, 1, 8);   // blue square, rbar on the line
  show_reel_position(m, 2, 14);  // red square, rseven on the line
  hold_at(m, 3, 15);
  m.drift = 14.99f;
  m.credits = 0.25f;  // nothing offered, so no draw after the stop
  rig.rnd({kSpare});
  stop_reel3(m);
  EXPECT_EQ(m.reel3_pos, 12);
  EXPECT_EQ(rig.image(SlotId::reel3), Image::bsm);
  EXPECT_EQ(m.line_symbol3, Word::bseven);
  EXPECT_EQ(m.streak_square3, Word::unset);
  EXPECT_EQ(m.random.forced_left(), 1u);
}

TEST_F(Stopping, DenialBesideBlueSevensSetByHandEndsWithOneDraw) {
  // Play never lights both squares beside two blue sevens on the line, but a
  // state set by hand can: the denial's blue seven then completes the line on
  // every redraw, so the stop keeps it rather than redrawing for ever.
  m.line_symbol1 = m.line_symbol2 = Word::bseven;
  m.streak_square1 = Word::blue;
  m.streak_square2 = Word::red;
  m.drift = 5;
  m.credits = 0.25f;
  rig.rnd({Rig::pos(3), kSpare});
  stop_reel3(m);
  EXPECT_EQ(m.reel3_pos, 12);
  EXPECT_EQ(m.line_symbol3, Word::bseven);
  EXPECT_EQ(m.random.forced_left(), 1u);
}

TEST_F(Stopping, StoredPositionSeventeenIsSixteenAfterReelThreeStops) {
  // Reels 1 and 2 held at 17 (an old machine file) through a whole spin.
  for (int k : {1, 2}) {
    SCOPED_TRACE(k);
    Rig r;
    r.m.credits = 1;
    r.m.held(k) = Word::yes;
    r.m.reel_pos(k) = 17;
    r.rnd({Rig::pos(5), Rig::pos(7)});
    r.click(SlotId::start);
    test::run_reels(r);
    EXPECT_EQ(r.m.reel_pos(k), 16);
  }
  // Reel 3 held at 17 when stop_reel3 runs; other stored values stay as they are.
  m.held1 = m.held2 = m.held3 = Word::yes;
  m.reel1_pos = 0;
  m.reel2_pos = 18;
  m.reel3_pos = 17;
  stop_reel3(m);
  EXPECT_EQ(m.reel1_pos, 0);
  EXPECT_EQ(m.reel2_pos, 18);
  EXPECT_EQ(m.reel3_pos, 16);
}

}  // namespace
}  // namespace plindle
