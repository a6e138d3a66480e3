// The Coins button, the bank-to-credits transfer and New.
#include <gtest/gtest.h>

#include "machine/credits.hpp"
#include "rig.hpp"

namespace plindle::test {
namespace {

TEST(Coins, MovesOnePoundInFourStepsAndEnablesStartAtOnce) {
  Rig r;
  r.m.bank = 3.0f;
  r.m.credits = 0;
  r.m.disable(SlotId::start);
  r.click(SlotId::Picture1);
  EXPECT_TRUE(r.enabled(SlotId::start));
  for (int step = 1; step <= 4; ++step) {
    r.wait(100);
    EXPECT_FLOAT_EQ(r.m.credits, static_cast<float>(step));
  }
  EXPECT_FLOAT_EQ(r.m.bank, 2.0f);
  EXPECT_EQ(r.display(), "£2.00                4");
  EXPECT_TRUE(r.m.running(TimerId::banktocredits));
  r.wait(100);
  EXPECT_FALSE(r.m.running(TimerId::banktocredits));
  EXPECT_EQ(r.m.bank_transfer_step, 0);
  EXPECT_EQ(r.cues, std::vector<Cue>(4, Cue::win2bank));
}

TEST(Coins, SecondClickDuringATransferMovesNoMore) {
  Rig r;
  r.m.bank = 5;
  r.click(SlotId::Picture1);
  r.wait(200);
  r.click(SlotId::Picture1);
  r.wait(1000);
  EXPECT_FLOAT_EQ(r.m.bank, 4);
  EXPECT_FLOAT_EQ(r.m.credits, 24);
}

TEST(Coins, RefusedWithoutTwentyFivePenceInTheBank) {
  struct Case {
    float bank, credits;
    const char* text;
  };
  for (Case c : {Case{0.10f, 0, "You have no credits to insert!  Start a new game!"},
                 Case{0.10f, 3, "You have no credits to insert!  Continue your game!"},
                 Case{0.11f, 3, "You have no credits to insert!  Continue your game!"},
                 Case{0.20f, 0, "You have no credits to insert!  Start a new game!"}}) {
    Rig r;
    r.m.bank = c.bank;
    r.m.credits = c.credits;
    r.m.disable(SlotId::start);
    r.click(SlotId::Picture1);
    r.wait(1000);
    EXPECT_EQ(r.messages, std::vector<std::string>{c.text});
    EXPECT_EQ(r.m.bank, c.bank);
    EXPECT_EQ(r.m.credits, c.credits);
    EXPECT_FALSE(r.enabled(SlotId::start));
  }
}

TEST(Coins, ABankUnderOnePoundNeverGoesBelowZero) {
  Rig r;
  r.m.bank = 0.6f;
  r.m.credits = 0;
  r.click(SlotId::Picture1);
  r.wait(500);
  EXPECT_FLOAT_EQ(r.m.credits, 2);
  EXPECT_NEAR(r.m.bank, 0.1f, 1e-6);
  EXPECT_EQ(r.cues.size(), 2u);
}

TEST(Coins, BankBuiltFromTwentyPencePaymentsGivesFourCredits) {
  Rig r;
  for (int i = 0; i < 5; ++i) add_to(r.m.bank, 0.2);  // just under 1.0 in single precision
  r.click(SlotId::Picture1);
  r.wait(500);
  EXPECT_FLOAT_EQ(r.m.credits, 24);
}

// Start pressed after Coins but before the first credit arrives plays
// nothing; Start comes back with the first credit, and a later press plays.
TEST(Coins, StartPressedBeforeTheFirstCreditDoesNothingButDarkenStart) {
  Rig r;
  r.m.bank = 3;
  r.m.credits = 0;
  r.click(SlotId::Picture1);
  r.click(SlotId::start);
  EXPECT_FALSE(r.enabled(SlotId::start));
  EXPECT_EQ(r.image(SlotId::start), Image::startpiclight);
  EXPECT_EQ(r.m.money_in, 0);
  r.wait(100);
  EXPECT_FLOAT_EQ(r.m.credits, 1);
  // Start comes back with the first credit: four credits behind a dark Start
  // would be a machine no press could play.
  EXPECT_TRUE(r.enabled(SlotId::start));
  r.wait(300);
  EXPECT_FLOAT_EQ(r.m.credits, 4);
  EXPECT_FLOAT_EQ(r.m.bank, 2);
  EXPECT_TRUE(r.enabled(SlotId::start));
  ASSERT_TRUE(r.settle());
  r.click(SlotId::start);
  EXPECT_FLOAT_EQ(r.m.credits, 3);
  EXPECT_FLOAT_EQ(r.m.money_in, 0.25f);
  EXPECT_TRUE(r.m.running(TimerId::reelspin1));
}

// Without a transfer running there is nothing to wait for: a press on no
// credits leaves Start dark.
TEST(Coins, StartPressedOnNoCreditsWithoutATransferStaysDark) {
  Rig r;
  r.m.credits = 0;
  r.m.bank = 3;
  r.m.enable(SlotId::start);
  r.click(SlotId::start);
  EXPECT_FALSE(r.enabled(SlotId::start));
  EXPECT_EQ(r.m.money_in, 0);
  ASSERT_TRUE(r.settle());
  EXPECT_FALSE(r.enabled(SlotId::start));
  EXPECT_FLOAT_EQ(r.m.credits, 0);
}

TEST(Coins, DuringASpinStartWaitsForTheEndOfTheGame) {
  Rig r;
  r.m.bank = 3;
  r.m.credits = 1;
  r.rnd({Rig::pos(5), Rig::pos(6), Rig::pos(7)});
  r.click(SlotId::start);
  r.wait(120);
  r.click(SlotId::Picture1);
  EXPECT_FALSE(r.enabled(SlotId::start));
  r.wait(200);
  EXPECT_FALSE(r.enabled(SlotId::start));  // reels still spinning
  r.settle();
  EXPECT_TRUE(r.enabled(SlotId::start));
  EXPECT_FLOAT_EQ(r.m.credits, 4);
}

TEST(Coins, CreditsArrivingAfterTheLastSpinEndedStillBringStartBack) {
  Rig r;
  r.m.bank = 3;
  r.m.credits = 1;
  r.rnd({Rig::pos(5), Rig::pos(6), Rig::pos(7)});
  r.click(SlotId::start);
  // The last reel stops 650 ms after Start; click 10 ms before it.
  r.wait(640);
  ASSERT_TRUE(r.m.running(TimerId::reelspin3));
  r.click(SlotId::Picture1);
  r.wait(10);
  ASSERT_FALSE(r.m.running(TimerId::reelspin3));
  EXPECT_FALSE(r.enabled(SlotId::start));  // no credit had arrived at the end of the spin
  r.wait(100);
  EXPECT_TRUE(r.enabled(SlotId::start));
}

TEST(NewGame, TwentyCreditsEmptyBankBooksUntouched) {
  Rig r;
  r.m.credits = 0;
  r.m.bank = 7.4f;
  r.m.money_in = 12;
  r.m.held2 = Word::yes;
  r.m.dont_hold_advice = Word::true_;
  r.m.disable(SlotId::start);
  r.m.choose(MenuId::newgame);
  EXPECT_EQ(r.m.credits, 20);
  EXPECT_EQ(r.m.bank, 0);
  EXPECT_EQ(r.m.held2, Word::no);
  EXPECT_EQ(r.m.dont_hold_advice, Word::false_);
  EXPECT_EQ(r.m.money_in, 12);
  EXPECT_EQ(r.display(), "£0.00                20");
  EXPECT_TRUE(r.enabled(SlotId::start));
}

TEST(NewGame, DuringAPaymentLeavesStartToItsEnd) {
  Rig r;
  r.m.win_value = 1;
  r.m.money_in = 1;
  r.m.enable(TimerId::wintobank);
  r.wait(160);
  r.m.choose(MenuId::newgame);
  EXPECT_FALSE(r.enabled(SlotId::start));
  EXPECT_EQ(r.m.credits, 20);
  r.settle();
  EXPECT_TRUE(r.enabled(SlotId::start));
  EXPECT_FLOAT_EQ(r.m.bank, 1);
}

}  // namespace
}  // namespace plindle::test
