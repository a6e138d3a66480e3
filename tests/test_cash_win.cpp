// The cash-win presentation, the bonus and the payment into the bank.
#include <gtest/gtest.h>

#include "payouts/cash_ladder.hpp"
#include "payouts/win_line.hpp"
#include "rig.hpp"

namespace plindle::test {
namespace {

// A rig with a win just found on the line, as evaluate_win_line leaves it.
struct WinRig : Rig {
  // The three symbols are set as the line's result, then the win is evaluated, leaving the
  // cash_win presentation ready to tick.
  explicit WinRig(Word a, Word b, Word c) {
    m.line_symbol1 = a;
    m.line_symbol2 = b;
    m.line_symbol3 = c;
    m.anim_step = 1;  // as the last reel stop leaves it
    evaluate_win_line(m);
    // Cues from the evaluation are dropped, so a test sees only those of the presentation.
    cues.clear();
  }
  // A tick of timer t: the test fails, naming the timer, if t is not running. Otherwise virtual
  // time moves to t's due moment, so its next tick runs.
  void tick(TimerId t) {
    ASSERT_TRUE(m.running(t)) << timer_info(t).name;
    m.advance_to(m.scheduler.due(static_cast<std::size_t>(t)));
  }
};

TEST(CashWin, BannerTurnsFor24FramesWhileThePrizeLampFlashes) {
  WinRig r(Word::rbar, Word::rbar, Word::rbar);  // £7, lamp 8
  const char* kFrames[] = {"    -  W I N N E R  -", "    \\  W I N N E R  \\",
                           "    |  W I N N E R  |", "    /  W I N N E R  /"};
  // The banner cycles through four frames, starting with "-": frames 1, 5, 9 show kFrames[0] and
  // frames 4, 8 show kFrames[3]. Prize lamp 8 is lit on odd frames and dark on even ones, and
  // Start stays disabled throughout.
  for (int frame = 1; frame <= 24; ++frame) {
    r.tick(TimerId::cash_win);
    SCOPED_TRACE(frame);
    EXPECT_EQ(r.display(), kFrames[frame % 4 == 1   ? 0
                                   : frame % 4 == 2 ? 1
                                   : frame % 4 == 3 ? 2
                                                    : 3]);
    EXPECT_EQ(r.image(SlotId::cash8), frame % 2 ? Image::cash8light : Image::cash8dark);
    EXPECT_EQ(r.image(SlotId::cash7), Image::cash7dark);
    EXPECT_FALSE(r.enabled(SlotId::start));
  }
  r.tick(TimerId::cash_win);  // the 25th tick ends it
  EXPECT_FALSE(r.m.running(TimerId::cash_win));
  EXPECT_EQ(r.display(), "£0.00                20");
  // Once the presentation ends, every ladder lamp is back in its lit picture.
  for (int k = 1; k <= 11; ++k) EXPECT_EQ(r.image(cash_slot(k)), cash_light(k));
  EXPECT_EQ(r.m.anim_step, 0);
  EXPECT_TRUE(r.m.running(TimerId::wintobank));  // whole pounds: no bonus
  EXPECT_FALSE(r.m.running(TimerId::bonus_win));
}

TEST(CashWin, PenceWinsWorkOutTheBonusToTheNextPound) {
  // The bonus is what lifts the win's pence to the next whole pound. A win with 60 pence takes
  // 0.40 and one with 40 pence takes 0.60, as the pence_of checks below show.
  for (auto [a, b, c, bonus] : {std::tuple{Word::rseven, Word::bseven, Word::rseven, 0.4f},
                                std::tuple{Word::gbar, Word::ybar, Word::gbar, 0.6f}}) {
    WinRig r(a, b, c);
    // This is 25 ticks of cash_win at 55 ms each: 24 frames and the tick that ends them.
    r.m.advance(25 * 55);
    EXPECT_FALSE(r.m.running(TimerId::cash_win));
    EXPECT_TRUE(r.m.running(TimerId::bonus_win));
    EXPECT_NEAR(r.m.bonus_amount, bonus, 1e-6);
    EXPECT_EQ(r.m.bonus_win_step, 1);
    EXPECT_EQ(r.m.bonus_pence, 100);
  }
  EXPECT_EQ(pence_of(1.6f), 60);
  EXPECT_EQ(pence_of(2.4f), 40);
  EXPECT_EQ(pence_of(25.0f), 0);
}

TEST(CashWin, AWinOffTheLadderLightsNoLampButEndsLit) {
  Rig r;
  // A win of 8 is not on the ladder, so the frames change no lamp picture.
  r.m.win_value = r.m.last_win = 8;
  r.m.anim_step = 1;
  r.m.enable(TimerId::cash_win);
  r.m.advance(55);
  for (int k = 1; k <= 11; ++k) EXPECT_EQ(r.image(cash_slot(k)), cash_light(k));  // untouched
  r.m.held2 = Word::yes;
  r.m.advance(55);
  EXPECT_EQ(r.m.held2, Word::no);  // every frame releases the holds
  // Together with the two ticks above this makes 25, so the presentation has ended and the payment
  // runs.
  r.m.advance(23 * 55);
  EXPECT_TRUE(r.m.running(TimerId::wintobank));
}

TEST(BonusWin, SixteenStepsOfTextsThenThePayment) {
  WinRig r(Word::rseven, Word::rseven, Word::bseven);  // £1.60
  r.m.advance(25 * 55);
  r.cues.clear();
  std::vector<std::string> texts;
  // Each of the 16 bonus_win ticks leaves one display text. Steps 1, 4, 8, 12 and 16 are checked
  // below.
  for (int step = 1; step <= 16; ++step) {
    r.tick(TimerId::bonus_win);
    texts.push_back(r.display());
  }
  EXPECT_EQ(texts[0], "   YOU HAVE WON £1.60");
  EXPECT_EQ(texts[3], "     * BONUS WIN *");
  EXPECT_EQ(texts[7], "        *£0.40 * ");
  // For the £1.60 win the bonus is £0.40, and the win paid becomes £2.00.
  EXPECT_EQ(texts[11], "  £1.60 +£0.40 : £2.00");
  EXPECT_EQ(texts[15], "£0.00                20");
  EXPECT_EQ(r.cues, (std::vector<Cue>{Cue::win, Cue::bonuswin, Cue::win, Cue::win}));
  EXPECT_FALSE(r.m.running(TimerId::bonus_win));
  EXPECT_TRUE(r.m.running(TimerId::wintobank));
  EXPECT_FLOAT_EQ(r.m.win_value, 2.0f);
  EXPECT_EQ(r.m.bonus_amount, 0);
}

// With £1.00 to pay at 20p a tick, the wintobank ticks split as 9 before the transfers (texts 0 to
// 8), 5 transfers (texts 9 to 13) and 10 after (texts 14 to 23). Start comes back only on the
// 24th.
TEST(WinToBank, PaysTwentyPenceATickThenGivesStartBack) {
  Rig r;
  r.m.bank_pay_step = 1;  // not the first payment after start-up
  r.m.win_value = 1.0f;
  r.m.money_in = 10;
  r.m.money_out = 7;
  r.m.drift = 5;
  r.m.hopper = 100;
  r.m.enable(TimerId::wintobank);
  std::vector<std::string> texts;
  int ticks = 0;
  while (r.m.running(TimerId::wintobank) && ticks < 1000) {
    r.m.advance(80);
    texts.push_back(r.display());
    ++ticks;
    EXPECT_TRUE(ticks == 24 || !r.enabled(SlotId::start));
  }
  EXPECT_EQ(ticks, 9 + 5 + 10);
  EXPECT_EQ(texts[0], "          £1.00");
  EXPECT_EQ(texts[1], "");
  EXPECT_EQ(texts[9], "£0.20     £0.80     20");
  EXPECT_EQ(texts[13], "£1.00     £0.00     20");
  EXPECT_EQ(texts[14], "          £0.00");
  EXPECT_EQ(texts.back(), "£1.00                20");
  // The one pound paid moves money_out from 7 to 8, drift from 5 to 4 and hopper from 100 to 99.
  EXPECT_FLOAT_EQ(r.m.bank, 1.0f);
  EXPECT_FLOAT_EQ(r.m.money_out, 8.0f);
  EXPECT_FLOAT_EQ(r.m.drift, 4.0f);
  EXPECT_FLOAT_EQ(r.m.hopper, 99.0f);
  EXPECT_FLOAT_EQ(r.m.last_win, 1.0f);
  EXPECT_EQ(r.m.actual_percent, r.m.money_out / r.m.money_in * 100.0f);
  EXPECT_LE(r.m.win_value, 0.1f);
  EXPECT_EQ(r.m.bank_pay_step, 1);
  EXPECT_EQ(r.m.bank_pay_end_step, 0);
  EXPECT_TRUE(r.enabled(SlotId::start));
}

// Left at its start-up value, bank_pay_step makes the same £1.00 take 25 ticks, one more than
// above.
TEST(WinToBank, FirstPaymentAfterStartUpShowsTheAmountOneExtraTick) {
  Rig r;
  r.m.win_value = 1.0f;
  r.m.money_in = 1;
  r.m.enable(TimerId::wintobank);
  int ticks = 0;
  while (r.m.running(TimerId::wintobank) && ticks < 1000) {
    r.m.advance(80);
    ++ticks;
  }
  EXPECT_EQ(ticks, 25);
}

TEST(WinToBank, TakesFromTheDriftUntilItRunsLowThenFromTheStreakPot) {
  struct Case {
    float drift, pot, drift_after, pot_after;
  };
  // In the first case 0.20 comes from the drift (0.30 to 0.10) and the other 0.80 from the pot
  // (1.00 to 0.20). In the second the pot is empty, so the drift carries the whole pound, 0.20 to
  // -0.80.
  for (Case c : {Case{0.30f, 1.00f, 0.10f, 0.20f}, Case{0.20f, 0.00f, -0.80f, 0.00f}}) {
    Rig r;
    r.m.bank_pay_step = 1;
    r.m.win_value = 1.0f;
    r.m.money_in = 1;
    r.m.drift = c.drift;
    r.m.streak_pot = c.pot;
    r.m.enable(TimerId::wintobank);
    r.settle();
    EXPECT_NEAR(r.m.drift, c.drift_after, 1e-5);
    EXPECT_NEAR(r.m.streak_pot, c.pot_after, 1e-5);
  }
}

TEST(WinToBank, FlashingLogoChangesOnEveryTransferAndEndsOnTitle) {
  for (Word option : {Word::yes, Word::no}) {
    Rig r;
    r.m.flashing_logo = option;
    r.m.bank_pay_step = 1;
    r.m.win_value = 1.0f;
    r.m.money_in = 1;
    r.m.enable(TimerId::wintobank);
    // Ten ticks: the 9 before the transfers and the first transfer.
    r.m.advance(10 * 80);  // the first transfer
    EXPECT_EQ(r.image(SlotId::toplogo), option == Word::yes ? Image::title2 : Image::title);
    r.m.advance(80);
    EXPECT_EQ(r.image(SlotId::toplogo), Image::title);
    r.m.advance(80);
    EXPECT_EQ(r.image(SlotId::toplogo), option == Word::yes ? Image::title2 : Image::title);
    r.settle();
    EXPECT_EQ(r.image(SlotId::toplogo), Image::title);
  }
}

TEST(WinToBank, EndsInTheRepeatChanceOrWithStartDarkWithoutCredits) {
  Rig jackpot;
  // The jackpot repeat with nothing left to pay leads into start_repeatchance, with Start kept
  // dark.
  jackpot.m.repeat_kind = Word::jackpot;
  jackpot.m.win_value = 0;
  jackpot.m.enable(TimerId::wintobank);
  jackpot.m.advance(10 * 80);
  EXPECT_TRUE(jackpot.m.running(TimerId::start_repeatchance));
  EXPECT_FALSE(jackpot.enabled(SlotId::start));

  Rig broke;
  broke.m.credits = 0;
  broke.m.enable(TimerId::wintobank);
  broke.m.advance(10 * 80);
  EXPECT_FALSE(broke.m.running(TimerId::wintobank));
  EXPECT_FALSE(broke.enabled(SlotId::start));
  EXPECT_FALSE(broke.m.running(TimerId::start_repeatchance));
}

TEST(WinToBank, ActualPercentKeepsItsValueWithoutMoneyIn) {
  // With money_in zero or negative the payout percentage is left as it was. bank_pay_step 10 makes
  // the first tick a 20p transfer.
  for (float money_in : {0.0f, -5.0f}) {
    Rig r;
    r.m.money_in = money_in;
    r.m.actual_percent = 77;
    r.m.win_value = 1;
    r.m.bank_pay_step = 10;
    r.m.enable(TimerId::wintobank);
    r.m.advance(80);
    EXPECT_FLOAT_EQ(r.m.money_out, 0.2f);
    EXPECT_EQ(r.m.actual_percent, 77);
  }
}

// A whole paid game: reels forced onto mixed sevens, through the ladder, the
// bonus and the payment, to Start again.
TEST(PaidGame, WinningLinePlaysThroughToStart) {
  Rig r;
  r.m.money_in = 100;
  r.m.money_out = 80;
  r.m.hopper = 125;
  r.m.drift = 10;
  // These three forced draws stop the reels at positions 14, 3 and 14. The test at 889 uses the
  // same stops for a cash win.
  r.rnd({Rig::pos(14), Rig::pos(3), Rig::pos(14)});
  r.click(SlotId::start);
  ASSERT_TRUE(r.settle());
  // The books after one 25p game that wins £2.00: the stake adds 0.25 to money_in and the cashbox,
  // and credits go from 20 to 19. The two pounds paid add 2 to money_out and take 2 from the
  // hopper.
  EXPECT_FLOAT_EQ(r.m.bank, 2.0f);
  EXPECT_FLOAT_EQ(r.m.credits, 19);
  EXPECT_FLOAT_EQ(r.m.money_in, 100.25f);
  EXPECT_FLOAT_EQ(r.m.money_out, 82);
  EXPECT_FLOAT_EQ(r.m.hopper, 123);
  EXPECT_FLOAT_EQ(r.m.cashbox, 0.25f);
  EXPECT_FLOAT_EQ(r.m.drift, 10.16f - 2.0f);
  EXPECT_FLOAT_EQ(r.m.last_win, 2.0f);
  EXPECT_EQ(r.display(), "£2.00                19");
  EXPECT_TRUE(r.enabled(SlotId::start));
}

// Start is not given back between the end of a winning spin and the first
// tick of its presentation: a press there would start a game over the win.
TEST(PaidGame, NoStartBetweenAWinningSpinAndItsPresentation) {
  struct Case {
    int p1, p2, p3;
    TimerId presentation;
  };
  // One case ends in a cash win and the other in a win streak. The streak case raises drift to 20
  // so the streak is not denied.
  for (Case c : {Case{14, 3, 14, TimerId::cash_win}, Case{9, 15, 10, TimerId::start_winstreak}}) {
    Rig r;
    r.m.drift = 20;  // streaks are not denied
    r.rnd({Rig::pos(c.p1), Rig::pos(c.p2), Rig::pos(c.p3)});
    r.click(SlotId::start);
    // The test steps a second of virtual time at a time until the presentation's timer runs,
    // giving up after 1000 steps.
    for (int n = 0; !r.m.running(c.presentation); ++n) {
      ASSERT_LT(n, 1000);
      ASSERT_TRUE(r.m.step(r.m.now() + 1000));
    }
    EXPECT_FALSE(r.enabled(SlotId::start));
    // The click at this moment must not spend a credit: credits stay at the 19 left by the first
    // game.
    r.click(SlotId::start);
    EXPECT_FLOAT_EQ(r.m.credits, 19);
    // A streak colour is chosen in the streak case and only there.
    EXPECT_NE(r.m.streak_colour == Word::unset, c.presentation == TimerId::start_winstreak);
  }
}

}  // namespace
}  // namespace plindle::test
