// The nudge award, the selectors, counting onto the panel and nudging.
#include <gtest/gtest.h>

#include "holds_nudges/nudge_award.hpp"
#include "holds_nudges/nudging.hpp"
#include "rig.hpp"

namespace plindle::test {
namespace {

// Each drift maps to a nudge kind and, for kind 1, the largest count: 5.5 allows up to 4, 4.5 up
// to 3, 3.5 up to 2, and 3.0 or 2.0 just 1. A drift of 7 gives kind 2 (random) and 10 or 12 give
// kind 3 (skill). Kinds 2 and 3 award no counted nudges but light the stopper and darken the
// holds.
TEST(NudgeAward, KindAndCountFollowTheDrift) {
  struct Case {
    float drift;
    std::int16_t kind, max;
  };
  for (Case c : {Case{5.5f, 1, 4}, Case{4.5f, 1, 3}, Case{3.5f, 1, 2}, Case{3.0f, 1, 1},
                 Case{2.0f, 1, 1}, Case{7.0f, 2, 0}, Case{10.0f, 3, 0}, Case{12.0f, 3, 0}}) {
    // Runs every count from 1 to max; kinds with a max of 0 run once.
    for (int r = 1; r <= c.max || (c.max == 0 && r == 1); ++r) {
      Rig t;
      t.m.drift = c.drift;
      t.m.held2 = Word::yes;
      // The first draw, 1 of 2, makes the award succeed; the second chooses the count out of max.
      t.rnd({Rig::pick(1, 2), Rig::pick(r, c.max ? c.max : 1)});
      award_nudges(t.m);
      SCOPED_TRACE(c.drift);
      EXPECT_EQ(t.m.nudge_mode, c.kind);
      // Any award clears the holds.
      EXPECT_EQ(t.m.held2, Word::no);  // holds cleared
      if (c.kind == 1) {
        EXPECT_EQ(t.m.nudges, c.max == 1 ? 1 : r);
        EXPECT_TRUE(t.m.running(TimerId::addnudges));
        EXPECT_TRUE(t.m.running(TimerId::nudge_text));
        EXPECT_FALSE(t.enabled(SlotId::start));
      } else {
        EXPECT_EQ(t.m.nudges, 0);
        EXPECT_EQ(t.display(), c.kind == 2 ? "     RANDOM NUDGES" : "      SKILL NUDGES");
        EXPECT_TRUE(t.m.running(c.kind == 2 ? TimerId::pseudo_nudges : TimerId::skill_nudges));
        EXPECT_TRUE(t.enabled(SlotId::stopper));
        EXPECT_FALSE(t.enabled(SlotId::hold1));
      }
    }
  }
}

// A draw of 2 of 2 awards nothing. The roll is recorded and the nudge count zeroed, but the holds
// stay, no timer runs and the display stays empty.
TEST(NudgeAward, AFailedDrawChangesNothingElse) {
  Rig r;
  r.m.held1 = Word::yes;
  r.m.nudges = 3;
  r.rnd({Rig::pick(2, 2)});
  award_nudges(r.m);
  EXPECT_EQ(r.m.nudge_roll, 2);
  EXPECT_EQ(r.m.nudges, 0);
  EXPECT_EQ(r.m.held1, Word::yes);
  EXPECT_FALSE(r.busy());
  EXPECT_EQ(r.display(), "");
}

// After 1000 ms of the skill selector the lamp is on 5, and Start stops it there for free, giving
// 5 nudges. Counting them onto the panel then takes six 350 ms ticks. The sixth tick ends the
// count, starts the nudge timer and plays the nudge-now cue.
TEST(Selectors, SkillStopsOnTheLampShownRandomDrawsAfresh) {
  Rig skill;
  skill.m.drift = 12;
  skill.rnd({Rig::pick(1, 2)});
  award_nudges(skill.m);
  skill.wait(5 * 200);
  EXPECT_EQ(skill.image(SlotId::nudgepanel), Image::nudge5);
  EXPECT_EQ(skill.m.nudges, 5);
  float credits = skill.m.credits;
  skill.click(SlotId::start);
  EXPECT_EQ(skill.m.credits, credits);
  EXPECT_FALSE(skill.m.running(TimerId::skill_nudges));
  EXPECT_EQ(skill.image(SlotId::hold1), Image::holdpicdark);
  EXPECT_TRUE(skill.enabled(SlotId::hold2));
  EXPECT_FALSE(skill.enabled(SlotId::stopper));
  // Counting five nudges takes six ticks.
  for (int t = 1; t <= 5; ++t) skill.wait(350);
  EXPECT_EQ(skill.image(SlotId::nudgepanel), Image::nudge12345);
  EXPECT_TRUE(skill.m.running(TimerId::addnudges));
  skill.wait(350);
  EXPECT_FALSE(skill.m.running(TimerId::addnudges));
  EXPECT_TRUE(skill.m.running(TimerId::nudgetimer));
  EXPECT_EQ(skill.cues.back(), Cue::nudgenow);

  // The random selector ignores the lamp it shows. With the lamp on 4, Start gives the 2 drawn out
  // of 5, lights hold3 and keeps the lamp step at 4 for the next run.
  Rig random;
  random.m.drift = 7;
  random.rnd({Rig::pick(1, 2)});
  award_nudges(random.m);
  random.wait(100);  // the first tick ever only starts the count
  EXPECT_EQ(random.image(SlotId::nudgepanel), Image::nudge0);
  random.wait(300);
  EXPECT_EQ(random.image(SlotId::nudgepanel), Image::nudge4);  // lamps hop 5, 3, 4
  random.rnd({Rig::pick(2, 5)});
  random.click(SlotId::start);
  EXPECT_EQ(random.m.nudges, 2);
  EXPECT_EQ(random.image(SlotId::hold3), Image::holdpiclight);
  EXPECT_EQ(random.m.pseudo_nudge_step, 4);  // resumes there next time
}

// For both selectors, the press that stops the lamp darkens Start. A second press therefore takes
// no credit and spins no reel while the nudges are counted.
TEST(Selectors, TheStoppingPressDarkensStartSoASecondPressStartsNoGame) {
  for (float drift : {7.0f, 12.0f}) {
    Rig r;
    r.m.drift = drift;
    r.rnd({Rig::pick(1, 2)});
    award_nudges(r.m);
    r.wait(400);
    r.rnd({Rig::pick(3, 5)});
    r.click(SlotId::start);
    EXPECT_FALSE(r.enabled(SlotId::start));
    r.click(SlotId::start);
    EXPECT_FLOAT_EQ(r.m.credits, 20);
    EXPECT_FALSE(r.m.running(TimerId::reelspin1));
    EXPECT_GT(r.m.nudges, 0);
  }
}

// Every 400 ms the display swaps between the nudge call and the count, which says NUDGE for 1 and
// NUDGES for more. Once win_value is non-zero, the count is not written over the display.
TEST(NudgeText, AlternatesTheCallWithTheCount) {
  for (auto [n, count] :
       {std::pair{1, "    YOU HAVE 1 NUDGE"}, std::pair{3, "   YOU HAVE 3 NUDGES"}}) {
    Rig r;
    r.m.nudges = static_cast<std::int16_t>(n);
    r.m.show_text("     RANDOM NUDGES");
    r.m.enable(TimerId::nudge_text);
    r.wait(400);
    EXPECT_EQ(r.display(), "     * NUDGE NOW *");
    r.wait(400);
    EXPECT_EQ(r.display(), count);
    r.wait(400);
    EXPECT_EQ(r.display(), "     * NUDGE NOW *");
    r.m.win_value = 2;
    r.wait(400);
    EXPECT_EQ(r.display(), "     * NUDGE NOW *");  // a win on show is left alone
  }
}

// A rig where nudging has begun: n nudges counted, the nudge timer running.
struct NudgeRig : Rig {
  // Reel positions 1, 5 and 11 match the line of bell, cherry and green bar. Start is dark and
  // both nudge timers run, as when counting has just finished.
  explicit NudgeRig(int n) {
    m.reel1_pos = 1;
    m.reel2_pos = 5;
    m.reel3_pos = 11;
    m.line_symbol1 = Word::bell;
    m.line_symbol2 = Word::cherry;
    m.line_symbol3 = Word::gbar;
    m.nudges = static_cast<std::int16_t>(n);
    m.disable(SlotId::start);
    m.enable(TimerId::nudgetimer);
    m.enable(TimerId::nudge_text);
  }
};

// A nudge turns reel 1 from position 1 back round to 16, bringing the cherry onto the line with a
// red streak square. It spends one nudge, does not hold the reel, and plays a reel-stop cue.
TEST(Nudging, AHoldButtonMovesItsReelOneBackAndSpendsANudge) {
  NudgeRig r(2);
  r.click(SlotId::hold1);
  EXPECT_EQ(r.m.reel1_pos, 16);
  EXPECT_EQ(r.image(SlotId::reel1), Image::pcb);
  EXPECT_EQ(r.m.line_symbol1, Word::cherry);
  EXPECT_EQ(r.m.streak_square1, Word::red);
  EXPECT_EQ(r.m.nudges, 1);
  EXPECT_EQ(r.m.held1, Word::no);
  EXPECT_EQ(r.cues, std::vector<Cue>{Cue::reelstop});
}

// The strip has 16 positions, so 16 nudges return reel 3 to 11. The count is topped up each time
// so it never runs out.
TEST(Nudging, SixteenNudgesComeBackToTheSameWindow) {
  NudgeRig r(5);
  for (int i = 0; i < 16; ++i) {
    r.m.nudges = 5;
    nudge_reel(r.m, 3);
  }
  EXPECT_EQ(r.m.reel3_pos, 11);
  EXPECT_EQ(r.image(SlotId::reel3), Image::pbs);
}

TEST(Nudging, APositionOutsideTheStripIsBroughtRoundFirst) {
  // A stored position is first brought into 1 to 16 and then moved one back: 17 becomes 1 then 16,
  // 0 becomes 16 then 15, and -3 becomes 13 then 12.
  for (auto [stored, after] : {std::pair{17, 16}, std::pair{0, 15}, std::pair{-3, 12}}) {
    NudgeRig r(1);
    r.m.reel2_pos = static_cast<std::int16_t>(stored);
    nudge_reel(r.m, 2);
    EXPECT_EQ(r.m.reel2_pos, after);
  }
}

// The nudge that uses up the count turns the green bar into a pound, which makes no win. On the
// next nudge-timer tick nudging ends: the lamps go dark, the bank line returns and Start is lit.
// The hold advice is then decided, taking the queued draw (3 of 6, no offer).
TEST(Nudging, TheLastNudgeWithoutAWinEndsNudgingAndAsksForAdvice) {
  NudgeRig r(1);
  r.m.actual_percent = 50;
  r.click(SlotId::hold3);    // gbar -> pound: no win
  r.rnd({Rig::pick(3, 6)});  // no advice offer
  r.wait(150);
  EXPECT_FALSE(r.m.running(TimerId::nudgetimer));
  EXPECT_FALSE(r.m.running(TimerId::nudge_text));
  EXPECT_EQ(r.display(), "£0.00                20");
  EXPECT_EQ(r.image(SlotId::nudgepanel), Image::nudge0);
  EXPECT_EQ(r.image(SlotId::nudgenow), Image::nudgenowpicdark);
  EXPECT_EQ(r.image(SlotId::hold1), Image::holdpicdark);
  EXPECT_TRUE(r.enabled(SlotId::start));
  EXPECT_EQ(r.m.hold_offer, Word::no);
  EXPECT_EQ(r.m.random.forced_left(), 0u);  // the advice drew
}

// Nudging the red bar back to a pound completes three pounds. The remaining nudges drop to 0 and
// the cash win starts. Start stays dark until the win of 1.0 is paid, then comes back.
TEST(Nudging, AWinningNudgeEndsNudgingWithoutAdviceAndKeepsStartForThePayment) {
  NudgeRig r(3);
  r.m.line_symbol1 = r.m.line_symbol3 = Word::pound;
  r.m.reel1_pos = 7;
  r.m.reel3_pos = 7;
  r.m.reel2_pos = 8;  // rbar; one nudge back shows pound
  r.click(SlotId::hold2);
  EXPECT_EQ(r.m.nudges, 0);
  EXPECT_TRUE(r.m.running(TimerId::cash_win));
  r.wait(150);
  EXPECT_FALSE(r.m.running(TimerId::nudgetimer));
  EXPECT_FALSE(r.enabled(SlotId::start));
  EXPECT_EQ(r.m.hold_offer, Word::no);
  r.settle();
  EXPECT_FLOAT_EQ(r.m.bank, 1.0f);
  EXPECT_TRUE(r.enabled(SlotId::start));
}

// Nudging reel 3 to 10 puts a blue ball beside two blue squares, making a blue streak. Nudging
// then ends without taking the display or lighting Start.
TEST(Nudging, AStreakMadeByANudgeLeavesDisplayAndStartToTheRun) {
  NudgeRig r(2);
  r.m.reel1_pos = 9;
  r.m.reel2_pos = 9;
  r.m.reel3_pos = 11;  // one nudge back: 10, a blue ball in the top row
  r.m.streak_square1 = r.m.streak_square2 = Word::blue;
  r.click(SlotId::hold3);
  EXPECT_EQ(r.m.streak_colour, Word::blue);
  r.wait(150);
  EXPECT_FALSE(r.m.running(TimerId::nudgetimer));
  EXPECT_NE(r.display(), "£0.00                20");
  EXPECT_FALSE(r.enabled(SlotId::start));
  EXPECT_EQ(r.m.hold_offer, Word::no);
}

// Each 150 ms tick flips three things: the panel lamp between the count (nudge123 for 3) and none,
// the nudge-now lamp between light and dark, and the hold labels between lit and dark nudge
// labels.
TEST(Nudging, PanelAndNudgeLabelsBlink) {
  NudgeRig r(3);
  r.m.show(SlotId::hold1, Image::holdpicdark);
  r.wait(150);
  EXPECT_EQ(r.image(SlotId::nudgepanel), Image::nudge123);
  EXPECT_EQ(r.image(SlotId::nudgenow), Image::nudgenowpiclight);
  EXPECT_EQ(r.image(SlotId::hold2), Image::nudgepiclight);
  r.wait(150);
  EXPECT_EQ(r.image(SlotId::nudgepanel), Image::nudge0);
  EXPECT_EQ(r.image(SlotId::nudgenow), Image::nudgenowpicdark);
  EXPECT_EQ(r.image(SlotId::hold2), Image::nudgepicdark);
  r.wait(150);
  EXPECT_EQ(r.image(SlotId::hold3), Image::nudgepiclight);
}

}  // namespace
}  // namespace plindle::test
