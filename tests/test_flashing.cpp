// The button lamps: Start, Streak, the hold lamps and Cancel, step by step.
#include <gtest/gtest.h>

#include "machine/flashing.hpp"
#include "rig.hpp"

namespace plindle::test {
namespace {

// Runs one butflash tick at the given step.
void tick_at(Rig& r, int step) {
  // Setting flash_step directly before the tick lets each test choose the phase of the lamp cycle
  // without waiting for timers.
  r.m.flash_step = static_cast<std::int16_t>(step);
  tick_butflash(r.m);
}

// The tick still advances flash_step while Start is disabled (1 to 2 at the end), so the counter
// runs whether or not the lamp lights. An enabled Start is lit at step 1 and dark at step 4.
TEST(ButtonLamps, StartFlashesOnlyWhenEnabledAndDarkensAtStepFour) {
  Rig r;
  r.m.enable(SlotId::start);
  tick_at(r, 1);
  EXPECT_EQ(r.image(SlotId::start), Image::startpiclight);
  tick_at(r, 4);
  EXPECT_EQ(r.image(SlotId::start), Image::startpicdark);
  r.m.disable(SlotId::start);
  tick_at(r, 1);
  EXPECT_EQ(r.image(SlotId::start), Image::startpicdark);
  EXPECT_EQ(r.m.flash_step, 2);
}

// Three separate rigs. With no credits a lamp shown lit is darkened, and a running wintobank timer
// darkens it too. A running skill_nudges selector overrides the credit rule.
TEST(ButtonLamps, StartStaysDarkWithoutCreditsOrWhileAWinIsPaid) {
  Rig broke;
  broke.m.credits = 0;
  broke.m.show(SlotId::start, Image::startpiclight);
  tick_at(broke, 1);
  EXPECT_EQ(broke.image(SlotId::start), Image::startpicdark);

  Rig paying;
  paying.m.enable(TimerId::wintobank);
  tick_at(paying, 1);
  EXPECT_EQ(paying.image(SlotId::start), Image::startpicdark);

  Rig selector;  // a running selector flashes Start even with no credits
  selector.m.credits = 0;
  selector.m.enable(TimerId::skill_nudges);
  tick_at(selector, 1);
  EXPECT_EQ(selector.image(SlotId::start), Image::startpiclight);
}

TEST(ButtonLamps, StreakButtonFlashesDuringTheYesNoCycle) {
  Rig r;
  r.m.enable(TimerId::yes_no);
  tick_at(r, 1);
  // Step 1 lights the Streak (stopper) lamp and step 4 darkens it. Once yes_no stops, even step 2
  // leaves it dark.
  EXPECT_EQ(r.image(SlotId::stopper), Image::stoppiclight);
  tick_at(r, 4);
  EXPECT_EQ(r.image(SlotId::stopper), Image::stoppicdark);
  tick_at(r, 1);
  r.m.disable(TimerId::yes_no);
  tick_at(r, 2);
  EXPECT_EQ(r.image(SlotId::stopper), Image::stoppicdark);
}

TEST(ButtonLamps, PairedReelsFlashFastTheOddReelSlowly) {
  Rig r;
  r.m.hold_offer = Word::yes;
  // Reels 1 and 2 hold cherries and reel 3 a bell, so reels 1 and 2 form the pair and reel 3 is
  // the odd one.
  r.m.line_symbol1 = r.m.line_symbol2 = Word::cherry;
  r.m.line_symbol3 = Word::bell;
  const Image L = Image::holdpiclight, D = Image::holdpicdark;
  // Lamps of reels 1 (paired) and 3 (odd) after steps 1..6.
  const Image paired[] = {L, D, L, D, L, D};
  // The odd lamp holds each state for three steps (lit 1 to 3, dark 4 to 6), while a paired lamp
  // changes at every step, so its cycle is twice as long.
  const Image odd[] = {L, L, L, D, D, D};
  for (int step = 1; step <= 6; ++step) {
    tick_at(r, step);
    SCOPED_TRACE(step);
    EXPECT_EQ(r.image(SlotId::hold1), paired[step - 1]);
    EXPECT_EQ(r.image(SlotId::hold2), paired[step - 1]);
    EXPECT_EQ(r.image(SlotId::hold3), odd[step - 1]);
  }
}

TEST(ButtonLamps, HeldReelsStayLitAndCancelFlashes) {
  Rig r;
  r.m.hold_offer = Word::yes;
  r.m.held1 = r.m.held2 = r.m.held3 = Word::yes;
  for (int step = 1; step <= 6; ++step) {
    tick_at(r, step);
    // A held reel's lamp is lit at every step 1 to 6, while Cancel follows the lit-at-1, dark-at-4
    // pattern checked below.
    for (int k = 1; k <= 3; ++k) EXPECT_EQ(r.image(hold_slot(k)), Image::holdpiclight);
    if (step == 1) {
      EXPECT_EQ(r.image(SlotId::cancelbutton), Image::cancelpiclight);
    }
    if (step == 4) {
      EXPECT_EQ(r.image(SlotId::cancelbutton), Image::cancelpicdark);
    }
  }
}

TEST(ButtonLamps, NoOfferDarkensHoldLampsUnlessTheyServeAsNudgeButtons) {
  Rig r;
  r.m.show(SlotId::hold2, Image::holdpiclight);
  tick_at(r, 3);
  EXPECT_EQ(r.image(SlotId::hold2), Image::holdpicdark);
  r.m.nudges = 2;
  r.m.show(SlotId::hold2, Image::nudgepiclight);
  // With nudges above zero the hold slot keeps its nudge picture instead of being darkened.
  tick_at(r, 3);
  EXPECT_EQ(r.image(SlotId::hold2), Image::nudgepiclight);
  r.m.hold_offer = Word::yes;
  r.m.enable(TimerId::reelspin2);  // no flashing while reels spin
  r.m.nudges = 0;
  // Reel 2 is spinning, so even with a hold offer its lamp is darkened rather than flashed.
  tick_at(r, 1);
  EXPECT_EQ(r.image(SlotId::hold2), Image::holdpicdark);
}

TEST(ButtonLamps, FirstTickAfterStartUpOnlyDarkens) {
  Rig r;
  r.m.enable(SlotId::start);
  // The first 150 ms tick darkens an enabled Start and leaves flash_step at 1. Only the second
  // tick lights it.
  r.wait(150);
  EXPECT_EQ(r.image(SlotId::start), Image::startpicdark);
  EXPECT_EQ(r.m.flash_step, 1);
  r.wait(150);
  EXPECT_EQ(r.image(SlotId::start), Image::startpiclight);
}

}  // namespace
}  // namespace plindle::test
