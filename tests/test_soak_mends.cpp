// Faults the soak found in play, each mended at its cause: a machine holding
// credits behind a dark Start, credits taken below zero, and a paid spin taken
// for an earlier spin-in.
#include <gtest/gtest.h>

#include "case_names.hpp"
#include "rig.hpp"

namespace plindle::test {
namespace {

// A game begun on the first credit of a transfer stops at once (every reel
// held) on no credits; the credits that follow bring Start back.
TEST(SoakMends, CreditsArrivingAfterAGameBegunOnTheFirstBringStartBack) {
  Rig r;
  r.m.credits = 0;
  r.m.bank = 3;
  r.rnd({Rig::pick(1, 6)});  // the hold offer made with the click
  r.click(SlotId::Picture1);
  for (SlotId hold : {SlotId::hold1, SlotId::hold2, SlotId::hold3}) r.click(hold);
  r.wait(100);
  r.click(SlotId::start);
  r.wait(50);
  ASSERT_FALSE(r.m.running(TimerId::reelspin1));  // stopped at once, on no credits
  EXPECT_EQ(r.m.credits, 0);
  EXPECT_FALSE(r.enabled(SlotId::start));
  r.wait(100);
  EXPECT_EQ(r.m.credits, 1);
  EXPECT_TRUE(r.enabled(SlotId::start));
}

// The I LIKE IT pause, then Cancel: the spin-in is taken back but its reel
// spins all the same and stops as a normal reel. It must not leave the
// machine taking a later paid spin for a spin-in.
TEST(SoakMends, ASpinInTakenBackLeavesLaterPaidSpinsAlone) {
  Rig r;
  Machine& m = r.m;
  m.good_holds = 3;
  m.spin_in_due = Word::true_;
  m.hold_offer = m.held1 = m.held2 = Word::yes;
  m.reel1_pos = m.reel2_pos = 1;  // bells
  m.reel3_pos = 5;
  m.line_symbol1 = m.line_symbol2 = Word::bell;
  m.line_symbol3 = Word::cherry;
  r.click(SlotId::start);
  r.wait(500);
  r.click(SlotId::cancelbutton);
  ASSERT_EQ(m.spin_in_due, Word::false_);
  r.wait(700);
  ASSERT_TRUE(m.running(TimerId::reelspin3));  // the spin-in's reel spins all the same
  r.rnd({Rig::pos(5), Rig::pick(1, 6)});       // reel 3 off the bells; a hold offer
  ASSERT_TRUE(r.settle());
  EXPECT_FALSE(m.spinning_in);

  // A paid game with reel 1 held; holding reel 2 while it spins is the third good hold.
  r.click(SlotId::hold1);
  r.click(SlotId::start);
  r.wait(50);
  ASSERT_TRUE(m.running(TimerId::reelspin2));
  r.rnd({Rig::pos(5), Rig::pick(2, 6), Rig::pick(2, 2)});  // reel 3; no offer; no nudges
  r.click(SlotId::hold2);
  ASSERT_EQ(m.display().text, "      LET 'EM SPIN");
  ASSERT_TRUE(r.settle());
  EXPECT_TRUE(r.enabled(SlotId::start)) << "the paid game never finished";
  EXPECT_EQ(m.reel3_pos, 5);              // reel 3 spun and stopped as in any paid game
  EXPECT_EQ(m.spin_in_due, Word::true_);  // the spin-in waits for the next Start
}

// A spin-in of reel 1 that finds the reel held stops at once, and is over.
TEST(SoakMends, ASpinInStoppedByAHeldReelOneIsOver) {
  Rig r;
  Machine& m = r.m;
  m.spin_in_due = Word::true_;
  m.line_symbol2 = m.line_symbol3 = Word::bell;
  m.reel1_pos = 5;
  m.reel2_pos = m.reel3_pos = 1;
  r.click(SlotId::start);
  r.wait(1200);
  ASSERT_TRUE(m.running(TimerId::reelspin1));
  ASSERT_TRUE(m.spinning_in);
  m.held1 = Word::yes;  // as a hold made while the reel spins would
  r.wait(50);
  EXPECT_FALSE(m.running(TimerId::reelspin1));
  EXPECT_FALSE(m.spinning_in);
}

// A jackpot repeat takes a quarter credit; a paid game takes one credit, or
// what is left of the last one, and never takes credits below zero.
struct PartCredit {
  float before;
  float after;  // < 0: no game
};

class PartSpentCredit : public ::testing::TestWithParam<PartCredit> {};

TEST_P(PartSpentCredit, AGameTakesAtMostWhatIsLeft) {
  Rig r;
  r.m.credits = GetParam().before;
  r.rnd({Rig::pos(5), Rig::pos(6), Rig::pos(7)});
  r.click(SlotId::start);
  if (GetParam().after < 0) {
    EXPECT_EQ(r.m.credits, GetParam().before);
    EXPECT_FALSE(r.m.running(TimerId::reelspin1));
    return;
  }
  EXPECT_EQ(r.m.credits, GetParam().after);
  EXPECT_EQ(r.m.money_in, 0.25f);  // the stake is booked whole
  EXPECT_TRUE(r.m.running(TimerId::reelspin1));
  ASSERT_TRUE(r.settle());
  EXPECT_GE(r.m.credits, 0);
}

INSTANTIATE_TEST_SUITE_P(Credits, PartSpentCredit,
                         ::testing::Values(PartCredit{1.75f, 0.75f}, PartCredit{1, 0},
                                           PartCredit{0.75f, 0}, PartCredit{0.25f, 0},
                                           PartCredit{0.1f, -1}),
                         [](const ::testing::TestParamInfo<PartCredit>& c) {
                           return case_name({static_cast<double>(c.param.before)});
                         });

}  // namespace
}  // namespace plindle::test
