// Holds: the offer, judging, LET 'EM SPIN, BAD HOLD, Cancel and the advice.
#include <gtest/gtest.h>

#include "holds_nudges/holds.hpp"
#include "rig.hpp"

namespace plindle::test {
namespace {

void line(Machine& m, Word a, Word b, Word c) {
  m.line_symbol1 = a;
  m.line_symbol2 = b;
  m.line_symbol3 = c;
}

// Each case gives the good-hold count, one draw out of six, the line, and whether
// decide_hold_offer makes the offer. For example, with two good holds the same draw of 6 offers on
// pound, pound, bell but not on cherry, cherry, bell. With three good holds, pound, pound, bell
// gets no offer.
TEST(HoldOffer, ChanceAndPairsByGoodHolds) {
  struct Case {
    int good_holds, r;
    Word a, b, c;
    bool offered;
  };
  const Word P = Word::pound, C = Word::cherry, M = Word::melon, B = Word::bell;
  for (Case k :
       {Case{0, 1, B, C, M, true}, Case{0, 3, B, C, M, true}, Case{0, 2, P, P, P, false},
        Case{1, 2, B, M, M, true}, Case{1, 5, C, B, C, true}, Case{1, 4, P, B, P, true},
        Case{2, 6, P, P, B, true}, Case{2, 6, C, C, B, false}, Case{3, 6, P, P, B, false}}) {
    Rig r;
    r.m.good_holds = static_cast<std::int16_t>(k.good_holds);
    // Cleared first so the expectation sees only what decide_hold_offer sets.
    r.m.hold_offer = Word::no;
    line(r.m, k.a, k.b, k.c);
    r.rnd({Rig::pick(k.r, 6)});
    decide_hold_offer(r.m);
    EXPECT_EQ(r.m.hold_offer, k.offered ? Word::yes : Word::no)
        << k.good_holds << " holds, draw " << k.r;
  }
}

// The line is set and the offer already made, so hold presses are judged straight away without
// running the offer draw.
struct HoldRig : Rig {
  HoldRig(Word a, Word b, Word c) {
    // Only the three line symbols are set here; reel positions and reel images are left as they
    // were, so tests that later spin or show reels set the positions themselves.
    line(m, a, b, c);
    m.hold_offer = Word::yes;
  }
};

// Holding reels 1 and 3 pairs the two bells either side of the melon. That gives one good hold,
// the first hold lamp lit and a hold cue for each press. Two unset symbols match each other yet
// give no good hold.
TEST(Holds, APairHeldIsAGoodHoldStreakSymbolsAreNot) {
  HoldRig bells(Word::bell, Word::melon, Word::bell);
  bells.click(SlotId::hold1);
  bells.click(SlotId::hold3);
  EXPECT_EQ(bells.m.good_holds, 1);
  EXPECT_EQ(bells.image(SlotId::hold1), Image::holdpiclight);
  EXPECT_EQ(bells.cues, (std::vector<Cue>{Cue::hold, Cue::hold}));

  HoldRig balls(Word::unset, Word::unset, Word::bell);
  balls.click(SlotId::hold1);
  balls.click(SlotId::hold2);
  EXPECT_EQ(balls.m.good_holds, 0);
}

// The press of hold3 completes the first cherry pair and makes the count 1. Adding reel 1 makes no
// second pair, and pressing hold1 again plays no cue, so three presses on new reels give three
// cues.
TEST(Holds, HoldingAllThreeCountsOnlyTheFirstPair) {
  HoldRig r(Word::cherry, Word::cherry, Word::cherry);
  r.click(SlotId::hold2);
  r.click(SlotId::hold3);
  r.click(SlotId::hold1);
  r.click(SlotId::hold1);  // a second press changes nothing
  EXPECT_EQ(r.m.good_holds, 1);
  EXPECT_EQ(r.cues.size(), 3u);
}

// With the offer withdrawn, a hold press neither holds the reel nor plays a cue.
TEST(Holds, NoOfferNoHold) {
  HoldRig r(Word::cherry, Word::cherry, Word::bell);
  r.m.hold_offer = Word::no;
  r.click(SlotId::hold1);
  EXPECT_EQ(r.m.held1, Word::no);
  EXPECT_TRUE(r.cues.empty());
}

// Starting from two good holds, the held melon pair makes the third: LET 'EM SPIN is shown and a
// spin-in becomes due. A hold beyond the pair is then a bad hold that cancels the spin-in, yet
// keeps the count at 3 and still holds reel 3.
TEST(Holds, ThirdGoodHoldLetsThemSpinAndAFurtherHoldIsBad) {
  HoldRig r(Word::melon, Word::melon, Word::bell);
  r.m.good_holds = 2;
  r.click(SlotId::hold1);
  r.click(SlotId::hold2);
  EXPECT_EQ(r.m.good_holds, 3);
  EXPECT_EQ(r.display(), "      LET 'EM SPIN");
  EXPECT_EQ(r.m.spin_in_due, Word::true_);
  EXPECT_EQ(r.cues.back(), Cue::okeydoke);
  r.click(SlotId::hold3);
  EXPECT_EQ(r.display(), "    *** BAD HOLD ***");
  EXPECT_EQ(r.cues.back(), Cue::badhold);
  EXPECT_EQ(r.m.spin_in_due, Word::false_);
  EXPECT_EQ(r.m.good_holds, 3);
  EXPECT_EQ(r.m.held3, Word::yes);
}

// While the advice not to hold stands, the first hold is bad and clears both the advice and the
// spin-in. After that, holds are judged as usual, so the bell pair counts.
TEST(Holds, AgainstTheAdviceTheFirstHoldIsBadTheNextCounts) {
  HoldRig r(Word::bell, Word::bell, Word::melon);
  r.m.dont_hold_advice = Word::true_;
  r.m.spin_in_due = Word::true_;
  r.click(SlotId::hold1);
  EXPECT_EQ(r.display(), "    *** BAD HOLD ***");
  EXPECT_EQ(r.m.dont_hold_advice, Word::false_);
  EXPECT_EQ(r.m.spin_in_due, Word::false_);
  r.click(SlotId::hold2);
  EXPECT_EQ(r.m.good_holds, 1);
}

// Cancel releases the holds, takes the third good hold back (3 to 2), drops the spin-in and shows
// the bank line. A bank of 1.2 is written as £1.20 beside 20 credits, and the hold offer stays.
TEST(Cancel, ReleasesHoldsAndTakesBackAGoodHold) {
  HoldRig r(Word::melon, Word::melon, Word::bell);
  r.m.good_holds = 2;
  r.m.bank = 1.2f;
  r.click(SlotId::hold1);
  r.click(SlotId::hold2);
  // Cleared so that only the cue of the Cancel press is compared.
  r.cues.clear();
  r.click(SlotId::cancelbutton);
  EXPECT_EQ(r.m.good_holds, 2);
  EXPECT_EQ(r.m.spin_in_due, Word::false_);
  EXPECT_EQ(r.display(), "£1.20                20");
  EXPECT_EQ(r.cues, std::vector<Cue>{Cue::cancel});
  EXPECT_EQ(r.m.held1, Word::no);
  EXPECT_EQ(r.m.held2, Word::no);
  EXPECT_EQ(r.m.hold_offer, Word::yes);  // the offer stands

  r.cues.clear();
  r.click(SlotId::cancelbutton);  // nothing held: nothing happens
  EXPECT_TRUE(r.cues.empty());
  EXPECT_EQ(r.m.good_holds, 2);
}

// Each case sets the actual percent, one draw out of six, and a pair of a beside a bell. At 85 a
// draw of 2 gives the advice and 3 gives nothing; at 90 only the draw of 1 does. An unset pair
// gets no advice, though at 50 with a draw of 1 it still gets the plain offer.
TEST(HoldAdvice, DrawBandsByActualPercentAndAdviceOnAPair) {
  struct Case {
    float percent;
    int r;
    Word a;  // line symbols a, a, bell
    Word offer;
    bool advice;
  };
  const Word N = Word::no, Y = Word::yes;
  for (Case k : {Case{50, 2, Word::bell, Y, true}, Case{85, 2, Word::melon, Y, true},
                 Case{85, 3, Word::melon, N, false}, Case{90, 1, Word::melon, Y, true},
                 Case{90, 2, Word::melon, N, false}, Case{85.05f, 5, Word::melon, Y, true},
                 Case{85.05f, 5, Word::unset, N, false}, Case{-1, 5, Word::pound, Y, true},
                 Case{50, 1, Word::unset, Y, false}}) {
    Rig r;
    r.m.actual_percent = k.percent;
    r.m.hold_offer = Word::no;
    // Two nudges, so that the advice zeroing the nudges can be seen.
    r.m.nudges = 2;
    line(r.m, k.a, k.a, Word::bell);
    r.rnd({Rig::pick(k.r, 6)});
    decide_hold_advice(r.m);
    SCOPED_TRACE(k.percent);
    EXPECT_EQ(r.m.hold_offer, k.offer);
    EXPECT_EQ(r.m.dont_hold_advice, k.advice ? Word::true_ : Word::false_);
    if (k.advice) {
      EXPECT_EQ(r.display(), "     DON'T HOLD ANY");
      EXPECT_EQ(r.m.spin_in_due, Word::true_);
      EXPECT_EQ(r.m.nudges, 0);
      EXPECT_EQ(r.cues, std::vector<Cue>{Cue::okeydoke});
    }
  }
}

// The advice followed: Start runs the I LIKE IT spin-in onto the pair.
TEST(HoldAdvice, FollowedEarnsTheSpinIn) {
  // The advice is taken by holding nothing. Start then spins in for free, reel 3 turns to the
  // cherry that completes the line, and the three cherries pay 2.0 into the bank. Afterwards the
  // advice and the spin-in are both cleared.
  Rig r;
  r.m.money_in = 100;
  r.m.money_out = 80;
  r.m.hopper = 125;
  r.m.drift = 20;
  r.m.reel1_pos = 5;
  r.m.reel2_pos = 16;
  r.m.reel3_pos = 1;  // cherry, cherry, bell on the line
  line(r.m, Word::cherry, Word::cherry, Word::bell);
  r.m.actual_percent = 50;
  r.rnd({Rig::pick(1, 6)});
  decide_hold_advice(r.m);
  ASSERT_EQ(r.m.spin_in_due, Word::true_);
  // Kept to show that the spin-in takes no credit.
  float credits = r.m.credits;
  r.click(SlotId::start);
  EXPECT_EQ(r.display(), "    *** I LIKE IT ***");
  EXPECT_EQ(r.m.credits, credits);
  r.settle();
  EXPECT_EQ(r.m.line_symbol3, Word::cherry);
  EXPECT_EQ(r.image(SlotId::reel3), Image::bcm);
  EXPECT_FLOAT_EQ(r.m.bank, 2.0f);  // three cherries paid
  EXPECT_EQ(r.m.dont_hold_advice, Word::false_);
  EXPECT_EQ(r.m.spin_in_due, Word::false_);
}

// Holding against the advice is a bad hold, so Start runs a normal game that costs one credit (20
// to 19) instead of a spin-in.
TEST(HoldAdvice, IgnoredIsABadHoldAndAPaidGame) {
  HoldRig r(Word::cherry, Word::cherry, Word::bell);
  r.m.dont_hold_advice = Word::true_;
  r.m.spin_in_due = Word::true_;
  r.click(SlotId::hold1);
  // Two reel position draws, one for each reel that is not held.
  r.rnd({Rig::pos(2), Rig::pos(3)});
  r.click(SlotId::start);
  EXPECT_FLOAT_EQ(r.m.credits, 19);
  EXPECT_EQ(r.m.spin_in_due, Word::false_);
}

// LET 'EM SPIN: three good holds on consecutive paid games, then Start spins in.
TEST(LetEmSpin, ThreeConsecutiveGoodHoldsThenTheSpinInMakesTheLine) {
  // Three games in a row each hold the melon pair. The first two spin, with reel 3 landing on a
  // bell again and a fresh offer drawn, so good_holds climbs to 1, then 2. The third pair earns
  // LET 'EM SPIN, and Start then spins reel 3 onto a melon, paying 3.0 and setting the count back
  // to 0.
  Rig r;
  r.m.drift = 20;
  r.m.money_in = 100;
  r.m.hopper = 125;
  // Reels 1 and 2 show melons; reel 3 a bell.
  r.m.reel1_pos = 6;
  r.m.reel2_pos = 13;
  r.m.reel3_pos = 1;
  line(r.m, Word::melon, Word::melon, Word::bell);
  for (int game = 1; game <= 3; ++game) {
    r.m.hold_offer = Word::yes;
    r.click(SlotId::hold1);
    r.click(SlotId::hold2);
    // The third game's holds are what earn the spin-in, so the loop stops before another paid
    // Start.
    if (game == 3) break;
    // Reel 3 lands on a bell again; the offer is made by chance.
    r.rnd({Rig::pos(1), Rig::pick(1, 6)});
    r.click(SlotId::start);
    // settle(5000) must report that the game came to rest before the next round is set up.
    ASSERT_TRUE(r.settle(5000));
    EXPECT_EQ(r.m.good_holds, game);
  }
  EXPECT_EQ(r.display(), "      LET 'EM SPIN");
  r.click(SlotId::start);
  r.settle();
  EXPECT_EQ(r.m.line_symbol3, Word::melon);
  EXPECT_EQ(r.image(SlotId::reel3), Image::sms);
  EXPECT_FLOAT_EQ(r.m.bank, 3.0f);
  EXPECT_EQ(r.m.good_holds, 0);
}

// LET 'EM SPIN earned by a hold pressed while a paid game's reels spin: the
// spin ends as a paid spin and the next Start spins in on the held pair.
TEST(LetEmSpin, EarnedDuringASpinWaitsForTheNextStart) {
  // Hold1 is pressed first with no pair, then the count is set to 2, so the good hold that counts
  // comes from a hold pressed mid-spin. That spin still charges its credit (19). The next Start
  // spins reel 2 in to the cherry, paying 2.0 with no further charge.
  Rig r;
  r.m.drift = 20;
  r.m.reel1_pos = 5;
  r.m.reel2_pos = 1;
  r.m.reel3_pos = 16;
  line(r.m, Word::cherry, Word::bell, Word::cherry);
  r.m.hold_offer = Word::yes;
  r.click(SlotId::hold1);
  r.m.good_holds = 2;
  r.rnd({Rig::pos(2), Rig::pick(2, 6),
         Rig::pick(2, 2)});  // reel 2 lands on a pound; no offer, no nudges
  r.click(SlotId::start);
  r.wait(100);
  r.click(SlotId::hold3);  // reels 1 and 3 hold the cherries: the third good hold
  EXPECT_EQ(r.display(), "      LET 'EM SPIN");
  ASSERT_TRUE(r.settle());
  EXPECT_TRUE(r.enabled(SlotId::start));
  EXPECT_FLOAT_EQ(r.m.credits, 19);
  EXPECT_EQ(r.m.spin_in_due, Word::true_);
  r.click(SlotId::start);
  EXPECT_EQ(r.display(), "    *** I LIKE IT ***");
  ASSERT_TRUE(r.settle());
  EXPECT_EQ(r.m.line_symbol2, Word::cherry);
  EXPECT_FLOAT_EQ(r.m.bank, 2.0f);
  EXPECT_FLOAT_EQ(r.m.credits, 19);
}

// A spin-in that is due with no pair on the line (three different bars) just clears itself: no
// credit is taken, Start is lit again and the bank line returns.
TEST(SpinIn, WithNoPairLeftStartComesBack) {
  Rig r;
  line(r.m, Word::gbar, Word::ybar, Word::rbar);
  r.m.spin_in_due = Word::true_;
  r.click(SlotId::start);
  r.settle();
  EXPECT_EQ(r.m.spin_in_due, Word::false_);
  EXPECT_TRUE(r.enabled(SlotId::start));
  EXPECT_EQ(r.display(), "£0.00                20");
  EXPECT_FLOAT_EQ(r.m.credits, 20);
}

}  // namespace
}  // namespace plindle::test
