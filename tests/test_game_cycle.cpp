// The game cycle: the Start press, a paid game and its stake, the end of a
// spin, and the I LIKE IT spin-in.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "holds_nudges/holds.hpp"
#include "machine/game_cycle.hpp"
#include "reel_helpers.hpp"

namespace plindle {
namespace {

using test::bank_line;
using test::Rig;

class GameCycle : public ::testing::Test {
 protected:
  // Cherry, melon, pound: a line that pays nothing and shows no S ball.
  void force_losing_line() { rig.rnd({Rig::pos(5), Rig::pos(6), Rig::pos(7)}); }

  // rig must be declared before m: members are initialized in declaration order, and m binds to
  // rig.m.
  Rig rig;
  Machine& m = rig.m;
};

// --- A paid game ---

TEST_F(GameCycle, PaidGameTakesACreditAndSplitsTheStake) {
  struct Case {
    float hopper, hopper_after, cashbox_after;
  };
  // The hopper takes the stake while it holds less than 125.
  for (Case c : {Case{0, 0.25f, 10}, Case{124.75f, 125, 10}, Case{125, 125, 10.25f},
                 Case{300, 300, 10.25f}}) {
    SCOPED_TRACE(c.hopper);
    Rig r;
    r.m.money_in = 100;
    r.m.streak_pot = 2;
    r.m.drift = 20;
    r.m.machine_take = 5;
    r.m.hopper = c.hopper;
    r.m.cashbox = 10;
    r.click(SlotId::start);
    // Credits fall from 20 to 19 and money_in rises by 0.25. The stake splits into streak_pot
    // +0.04, drift +0.16 and machine_take +0.05, which sum to 0.25.
    EXPECT_FLOAT_EQ(r.m.credits, 19);
    EXPECT_FLOAT_EQ(r.m.money_in, 100.25f);
    EXPECT_FLOAT_EQ(r.m.streak_pot, 2.04f);
    EXPECT_FLOAT_EQ(r.m.drift, 20.16f);
    EXPECT_FLOAT_EQ(r.m.machine_take, 5.05f);
    EXPECT_FLOAT_EQ(r.m.hopper, c.hopper_after);
    EXPECT_FLOAT_EQ(r.m.cashbox, c.cashbox_after);
    EXPECT_EQ(r.m.bank, 0);
  }
}

TEST_F(GameCycle, PaidGameShowsTheReducedCreditsAndSetsTheReelsGoing) {
  m.bank = 2.4f;
  m.credits = 4;
  m.streak_colour = Word::red;
  m.repeat_kind = Word::jackpot;
  m.spin_in_due = Word::unset;
  rig.click(SlotId::start);
  // The display shows bank £2.40, sixteen spaces, then the 3 credits left after the 4 minus one.
  EXPECT_EQ(rig.display(), "£2.40" + std::string(16, ' ') + "3");
  EXPECT_EQ(rig.take_cues(), std::vector<Cue>{Cue::start});
  EXPECT_EQ(m.spin_in_due, Word::false_);
  EXPECT_EQ(m.streak_colour, Word::unset);
  EXPECT_EQ(m.repeat_kind, Word::unset);
  // Start is disabled yet keeps its lit picture. Only reelspin1 starts here; reels 2 and 3 are not
  // yet running.
  EXPECT_FALSE(rig.enabled(SlotId::start));
  EXPECT_EQ(rig.image(SlotId::start), Image::startpiclight);
  EXPECT_TRUE(m.running(TimerId::reelspin1));
  EXPECT_FALSE(m.running(TimerId::reelspin2));
  EXPECT_FALSE(m.running(TimerId::reelspin3));
}

TEST_F(GameCycle, GoodHoldsAreResetOnlyWhenNoReelIsHeld) {
  struct Case {
    Word held1, held2, held3;
    std::int16_t before, after;
  };
  for (Case c :
       {Case{Word::no, Word::no, Word::no, 2, 0}, Case{Word::no, Word::no, Word::no, 0, 0},
        Case{Word::yes, Word::no, Word::no, 2, 2}, Case{Word::no, Word::no, Word::yes, 3, 3}}) {
    Rig r;
    r.m.held1 = c.held1;
    r.m.held2 = c.held2;
    r.m.held3 = c.held3;
    r.m.good_holds = c.before;
    r.click(SlotId::start);
    // good_holds is cleared (2 to 0) only when all three reels are unheld. With reel 1 or reel 3
    // held, the count survives.
    EXPECT_EQ(r.m.good_holds, c.after) << c.before;
  }
}

TEST_F(GameCycle, NoGameAtATenthOfACreditOrLess) {
  // At 0, 0.1 or -1 credits the click changes nothing: no stake, no cue, the old display stays,
  // and spin_in_due stays unset. The check at 748 shows 0.2 credits is enough to play.
  for (float credits : {0.0f, 0.1f, -1.0f}) {
    SCOPED_TRACE(credits);
    Rig r;
    r.m.credits = credits;
    r.m.show_text("before");
    r.click(SlotId::start);
    EXPECT_FALSE(r.enabled(SlotId::start));
    EXPECT_EQ(r.m.credits, credits);
    EXPECT_EQ(r.m.money_in, 0);
    EXPECT_EQ(r.m.drift, 0);
    EXPECT_EQ(r.m.hopper, 0);
    EXPECT_TRUE(r.cues.empty());
    EXPECT_EQ(r.display(), "before");
    EXPECT_EQ(r.m.spin_in_due, Word::unset);
    EXPECT_FALSE(r.busy());
  }
  Rig r;
  r.m.credits = 0.2f;
  r.click(SlotId::start);
  EXPECT_TRUE(r.m.running(TimerId::reelspin1));
}

TEST_F(GameCycle, DisabledStartIgnoresClicks) {
  rig.click(SlotId::start);
  rig.wait(100);
  // The first click disabled Start, so this second click 100 ms later takes no credit and gives no
  // second cue.
  rig.click(SlotId::start);
  EXPECT_FLOAT_EQ(m.credits, 19);
  EXPECT_EQ(rig.take_cues(), std::vector<Cue>{Cue::start});
}

// --- The end of a spin ---

TEST_F(GameCycle, StartComesBackAfterTheSpinWhileCreditsRemain) {
  // A quarter credit left: nothing can be offered, Start is simply given back.
  m.credits = 1.25f;
  m.hold_offer = Word::yes;
  for (int k = 1; k <= 3; ++k) m.show(hold_slot(k), Image::holdpiclight);
  force_losing_line();
  rig.click(SlotId::start);
  test::run_reels(rig);
  EXPECT_TRUE(rig.enabled(SlotId::start));
  EXPECT_EQ(rig.display(), bank_line("0.25"));
  EXPECT_EQ(m.hold_offer, Word::no);
  for (int k = 1; k <= 3; ++k) {
    EXPECT_EQ(m.held(k), Word::no);
    EXPECT_EQ(rig.image(hold_slot(k)), Image::holdpicdark);
  }
}

TEST_F(GameCycle, LastCreditLeavesStartDark) {
  m.credits = 1;
  force_losing_line();
  rig.click(SlotId::start);
  test::run_reels(rig);
  // With the single credit spent, the credit count reaches 0 and Start is not re-enabled after the
  // spin.
  EXPECT_EQ(m.credits, 0);
  EXPECT_FALSE(rig.enabled(SlotId::start));
  EXPECT_EQ(rig.image(SlotId::start), Image::startpicdark);
  EXPECT_EQ(rig.display(), bank_line("0"));
  EXPECT_EQ(m.hold_offer, Word::no);
}

TEST_F(GameCycle, PendingNudgesKeepStartDark) {
  m.credits = 0.25f;
  m.nudges = 2;
  m.disable(SlotId::start);
  // finish_spin is called directly. Two pending nudges keep Start dark even with 0.25 credits
  // left.
  finish_spin(m);
  EXPECT_FALSE(rig.enabled(SlotId::start));
  EXPECT_EQ(rig.image(SlotId::start), Image::startpicdark);
}

TEST_F(GameCycle, ClearHoldsWithdrawsTheOfferAndReleasesEveryHold) {
  m.hold_offer = Word::yes;
  for (int k = 1; k <= 3; ++k) {
    m.held(k) = Word::yes;
    m.show(hold_slot(k), Image::holdpiclight);
  }
  clear_holds(m);
  EXPECT_EQ(m.hold_offer, Word::no);
  for (int k = 1; k <= 3; ++k) {
    EXPECT_EQ(m.held(k), Word::no);
    EXPECT_EQ(rig.image(hold_slot(k)), Image::holdpicdark);
  }
}

// --- Start while a nudge selector runs ---

TEST_F(GameCycle, StartStopsTheSkillSelectorOnTheCountItShows) {
  // Start here stops the skill selector and starts addnudges instead of a game. The hold buttons
  // become enabled but stay dark, and nudges keep the 3 shown.
  m.enable(TimerId::skill_nudges);
  m.nudges = 3;
  for (int k = 1; k <= 3; ++k) m.disable(hold_slot(k));
  rig.click(SlotId::start);
  EXPECT_FALSE(m.running(TimerId::skill_nudges));
  EXPECT_TRUE(m.running(TimerId::addnudges));
  EXPECT_FALSE(rig.enabled(SlotId::stopper));
  EXPECT_EQ(m.nudges, 3);
  for (int k = 1; k <= 3; ++k) {
    EXPECT_TRUE(rig.enabled(hold_slot(k)));
    EXPECT_EQ(rig.image(hold_slot(k)), Image::holdpicdark);
  }
  // No game: no credit taken, no start cue, no reels.
  EXPECT_EQ(m.credits, 20);
  EXPECT_TRUE(rig.cues.empty());
  EXPECT_FALSE(m.running(TimerId::reelspin1));
}

TEST_F(GameCycle, StartAfterRandomNudgesDrawsOneToFive) {
  // Forced values 0.0, 0.2 and 0.999 give 1, 2 and 5 nudges, which fits one plus the value times
  // five rounded down.
  for (auto [value, nudges] : {std::pair{0.0, 1}, std::pair{0.2, 2}, std::pair{0.999, 5}}) {
    Rig r;
    r.m.enable(TimerId::pseudo_nudges);
    for (int k = 1; k <= 3; ++k) r.m.disable(hold_slot(k));
    r.rnd({value});
    r.click(SlotId::start);
    EXPECT_EQ(r.m.nudges, nudges) << value;
    EXPECT_FALSE(r.m.running(TimerId::pseudo_nudges));
    EXPECT_TRUE(r.m.running(TimerId::addnudges));
    EXPECT_FALSE(r.enabled(SlotId::stopper));
    for (int k = 1; k <= 3; ++k) {
      EXPECT_TRUE(r.enabled(hold_slot(k)));
      EXPECT_EQ(r.image(hold_slot(k)), Image::holdpiclight);
    }
    EXPECT_EQ(r.m.credits, 20);
    EXPECT_FALSE(r.m.running(TimerId::reelspin1));
  }
}

TEST_F(GameCycle, RandomNudgesNeverGiveNone) {
  m.random.seed(7);
  // Start is re-enabled on each pass because every click disables it. Seed 7 gives 200 real draws,
  // all checked to lie from 1 to 5.
  for (int i = 0; i < 200; ++i) {
    m.enable(TimerId::pseudo_nudges);
    m.enable(SlotId::start);
    rig.click(SlotId::start);
    ASSERT_GE(m.nudges, 1);
    ASSERT_LE(m.nudges, 5);
  }
}

// --- I LIKE IT ---

class ILikeIt : public GameCycle {
 protected:
  void SetUp() override {
    m.spin_in_due = Word::true_;
    // Nonzero money_in, drift and hopper let the tests show that a spin-in leaves them untouched.
    m.money_in = 10;
    m.drift = 20;
    m.hopper = 50;
  }
  void set_line(Word s1, Word s2, Word s3) {
    m.line_symbol1 = s1;
    m.line_symbol2 = s2;
    m.line_symbol3 = s3;
  }
};

TEST_F(ILikeIt, StartsInsteadOfAPaidGameAndTakesNoStake) {
  set_line(Word::cherry, Word::bell, Word::bell);
  m.hold_offer = Word::yes;
  m.show_text("£0.00                20");
  rig.click(SlotId::start);
  EXPECT_EQ(rig.take_cues(), std::vector<Cue>{Cue::like_it});
  EXPECT_EQ(rig.display(), "    *** I LIKE IT ***");
  EXPECT_EQ(m.hold_offer, Word::no);
  EXPECT_EQ(m.spin_in_step, 1);
  EXPECT_TRUE(m.running(TimerId::start_spin_in));
  EXPECT_FALSE(m.running(TimerId::reelspin1));
  // spin_in_due is still true_ after the click; the reel stop at 984 is what sets it to false_.
  EXPECT_EQ(m.spin_in_due, Word::true_);
  EXPECT_FALSE(rig.enabled(SlotId::start));
  EXPECT_EQ(rig.image(SlotId::start), Image::startpiclight);
  EXPECT_EQ(m.credits, 20);
  EXPECT_EQ(m.money_in, 10);
  EXPECT_EQ(m.drift, 20);
  EXPECT_EQ(m.hopper, 50);
  EXPECT_EQ(m.streak_pot, 0);
  EXPECT_EQ(m.machine_take, 0);
}

TEST_F(ILikeIt, SpinInComesOnTheTwelfthTick) {
  set_line(Word::cherry, Word::bell, Word::bell);
  rig.click(SlotId::start);
  // spin_in_step starts at 1 and rises once per 100 ms tick, so eleven ticks reach 12. The twelfth
  // tick, at 1200 ms, resets the step to 1 and starts the reel.
  rig.wait(1100);
  EXPECT_TRUE(m.running(TimerId::start_spin_in));
  EXPECT_EQ(m.spin_in_step, 12);
  EXPECT_FALSE(m.running(TimerId::reelspin1));
  rig.wait(100);
  EXPECT_FALSE(m.running(TimerId::start_spin_in));
  EXPECT_EQ(m.spin_in_step, 1);
  EXPECT_TRUE(m.running(TimerId::reelspin1));
}

TEST_F(ILikeIt, TheOddReelSpinsOntoThePairsSymbol) {
  struct Case {
    Word s1, s2, s3;
    int reel;  // 0: no pair, nothing spins
    Word target;
  };
  // The odd reel is the one outside the pair; when all three match, reel 1 spins. Two unset
  // symbols count as a pair. Reel 0 marks a line with no pair: nothing spins and no reel is held.
  const Case cases[] = {
      {Word::cherry, Word::bell, Word::bell, 1, Word::bell},
      {Word::bell, Word::cherry, Word::bell, 2, Word::bell},
      {Word::bell, Word::bell, Word::cherry, 3, Word::bell},
      {Word::melon, Word::melon, Word::melon, 1, Word::melon},   // all alike: reel 1
      {Word::cherry, Word::unset, Word::unset, 1, Word::unset},  // two S balls pair
      {Word::unset, Word::cherry, Word::unset, 2, Word::unset},
      {Word::unset, Word::unset, Word::cherry, 3, Word::unset},
      {Word::cherry, Word::bell, Word::melon, 0, Word::unset},
  };
  const TimerId timers[] = {TimerId::reelspin1, TimerId::reelspin2, TimerId::reelspin3};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "odd reel " << c.reel);
    Rig r;
    r.m.spin_in_due = Word::true_;
    r.m.line_symbol1 = c.s1;
    r.m.line_symbol2 = c.s2;
    r.m.line_symbol3 = c.s3;
    r.m.held1 = Word::yes;  // spin_in sets every hold afresh
    r.click(SlotId::start);
    r.wait(1200);
    const Word given[] = {c.s1, c.s2, c.s3};
    for (int k = 1; k <= 3; ++k) {
      EXPECT_EQ(r.m.running(timers[k - 1]), k == c.reel) << k;
      // The two paired reels are held and the odd reel is not. With no pair, every hold is
      // cleared.
      EXPECT_EQ(r.m.held(k), c.reel == 0 || k == c.reel ? Word::no : Word::yes) << k;
      EXPECT_EQ(r.m.line_symbol(k), k == c.reel ? c.target : given[k - 1]) << k;
    }
  }
}

TEST_F(ILikeIt, SpinInStopShowsTheTargetWithoutADraw) {
  // Reels 2 and 3 show a pair of bells; reel 1 spins in a bell.
  show_reel_position(m, 1, 5);
  m.reel1_pos = 5;
  show_reel_position(m, 2, 1);
  show_reel_position(m, 3, 1);
  m.reel2_pos = m.reel3_pos = 1;
  m.dont_hold_advice = Word::true_;
  m.streak_square1 = Word::red;
  rig.rnd({0.5});
  rig.click(SlotId::start);
  rig.wait(1200);
  rig.take_cues();
  // From start-up the counter is 0: one silent tick, then frames 1 to 4, and
  // the stop on the fifth tick. Only the spinning reel is blurred.
  rig.wait(50);
  EXPECT_EQ(rig.image(SlotId::reel1), Image::bcm);
  rig.wait(50);
  EXPECT_EQ(rig.image(SlotId::reel1), Image::effect1);
  // Waiting 149 ms and then 1 ms pins the stop to exactly 250 ms, the fifth 50 ms tick.
  rig.wait(149);
  EXPECT_TRUE(m.running(TimerId::reelspin1));
  EXPECT_EQ(rig.image(SlotId::reel2), Image::cbp);
  EXPECT_EQ(rig.image(SlotId::reel3), Image::cbp);
  rig.wait(1);
  EXPECT_FALSE(m.running(TimerId::reelspin1));
  EXPECT_EQ(rig.image(SlotId::reel1), Image::cbp);
  EXPECT_EQ(m.line_symbol1, Word::bell);
  ASSERT_FALSE(rig.cues.empty());
  EXPECT_EQ(rig.cues.front(), Cue::reelstop);
  EXPECT_EQ(m.spin_in_due, Word::false_);
  EXPECT_EQ(m.dont_hold_advice, Word::false_);
  EXPECT_EQ(m.anim_step, 1);
  // No draw, no new position, and no end-of-spin: the holds stay set.
  EXPECT_EQ(m.random.forced_left(), 1u);
  EXPECT_EQ(m.reel1_pos, 5);
  EXPECT_EQ(m.streak_square1, Word::red);
  EXPECT_EQ(m.held2, Word::yes);
  EXPECT_EQ(m.held3, Word::yes);
  EXPECT_FALSE(m.running(TimerId::reelspin2));
  EXPECT_FALSE(rig.enabled(SlotId::start));
}

TEST_F(ILikeIt, EmptyTargetLeavesTheLastBlurPicture) {
  set_line(Word::unset, Word::unset, Word::cherry);
  m.reel3_pos = 16;
  rig.click(SlotId::start);
  // 1200 ms brings the spin-in to the reel, and 250 ms covers its five ticks. An unset target
  // stops on effect4 and leaves reel3_pos at 16.
  rig.wait(1200 + 250);
  EXPECT_FALSE(m.running(TimerId::reelspin3));
  EXPECT_EQ(m.spin_in_due, Word::false_);
  EXPECT_EQ(rig.image(SlotId::reel3), Image::effect4);
  EXPECT_EQ(m.line_symbol3, Word::unset);
  EXPECT_EQ(m.reel3_pos, 16);
}

TEST_F(ILikeIt, NoSpinInWithoutCredits) {
  set_line(Word::cherry, Word::bell, Word::bell);
  m.credits = 0;
  m.show_text("before");
  rig.click(SlotId::start);
  EXPECT_FALSE(rig.enabled(SlotId::start));
  EXPECT_TRUE(rig.cues.empty());
  EXPECT_EQ(rig.display(), "before");
  EXPECT_EQ(m.spin_in_step, 0);
  EXPECT_FALSE(rig.busy());
  // The refused spin-in leaves spin_in_due true_, so it stays due for a later Start.
  EXPECT_EQ(m.spin_in_due, Word::true_);
}

TEST_F(ILikeIt, OnlyTheWordTrueCallsForASpinIn) {
  for (Word due : {Word::false_, Word::unset, Word::yes}) {
    Rig r;
    r.m.spin_in_due = due;
    r.click(SlotId::start);
    // Any word other than true_ gives an ordinary paid game, taking credits from 20 to 19.
    EXPECT_FLOAT_EQ(r.m.credits, 19);
    EXPECT_FALSE(r.m.running(TimerId::start_spin_in));
  }
}

}  // namespace
}  // namespace plindle
