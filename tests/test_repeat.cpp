// The repeat chance: the REPEAT banner, the YES/NO cycle the machine decides,
// and what a taken or refused repeat does.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "case_names.hpp"
#include "payouts/repeat_chance.hpp"
#include "rig.hpp"

namespace plindle::test {
namespace {

using W = Word;
constexpr const char* kNoText = "       * REPEAT *    NO";
constexpr const char* kYesText = " YES   * REPEAT *";

struct OfferRig : Rig {
  void tick(TimerId t) {
    ASSERT_TRUE(m.running(t)) << timer_info(t).name;
    m.advance_to(m.scheduler.due(static_cast<std::size_t>(t)));
  }
  template <class Pred>
  bool run_until(Pred done, Millis limit = 120000) {
    Millis end = m.now() + limit;
    while (!done())
      if (!m.step(end)) return false;
    return true;
  }
  // The offer as the end of a payment opens it, up to the start of the cycle.
  void open(W kind) {
    m.repeat_kind = kind;
    m.disable(SlotId::start);
    m.enable(TimerId::start_repeatchance);
    ASSERT_TRUE(run_until([&] { return m.running(TimerId::yes_no); }));
    cues.clear();
  }
  // Ticks of the cycle until it is decided, at most `limit`; how many it took.
  int ticks_to_decide(int limit = 5) {
    for (int n = 1; n <= limit; ++n) {
      tick(TimerId::yes_no);
      if (m.running(TimerId::yes_no2)) return n;
    }
    return 0;
  }
  // Waits for `answer` to be on show, then presses the Streak button.
  void press_on(W answer) {
    for (int n = 0; n < 2 && m.repeat_answer != answer; ++n) tick(TimerId::yes_no);
    ASSERT_EQ(m.repeat_answer, answer);
    ASSERT_TRUE(enabled(SlotId::stopper));
    click(SlotId::stopper);
    EXPECT_FALSE(enabled(SlotId::stopper));
    EXPECT_EQ(m.repeat_pressed, W::yes);
  }
  // The closing display: 20 ticks showing the answer, then it is carried out.
  void close_display() {
    const char* text = m.repeat_answer == W::yes ? kYesText : kNoText;
    for (int n = 1; n < 20; ++n) {
      tick(TimerId::yes_no2);
      ASSERT_EQ(display(), text);
    }
    tick(TimerId::yes_no2);
    EXPECT_FALSE(m.running(TimerId::yes_no2));
    EXPECT_EQ(m.repeat_pressed, W::no);
  }
  void expect_closed() {
    EXPECT_EQ(m.repeat_kind, W::unset);
    EXPECT_EQ(m.streak_total, 0);
    EXPECT_TRUE(enabled(SlotId::start));
    EXPECT_FALSE(enabled(SlotId::stopper));
    EXPECT_EQ(display(), "£0.00                20");
    EXPECT_FALSE(busy());
  }
};

TEST(RepeatChance, BannerFlashesThenTheCycleOpens) {
  OfferRig r;
  r.m.repeat_kind = W::jackpot;
  r.m.disable(SlotId::stopper);
  r.m.enable(TimerId::start_repeatchance);
  r.tick(TimerId::start_repeatchance);
  EXPECT_EQ(r.take_cues(), std::vector<Cue>{Cue::repeat});
  EXPECT_EQ(r.display(), "       * REPEAT *");
  for (int step = 1; step <= 9; ++step) {
    r.tick(TimerId::start_repeatchance);
    EXPECT_EQ(r.display(), step % 2 ? "       * REPEAT *" : "") << step;
  }
  EXPECT_FALSE(r.m.running(TimerId::yes_no));
  EXPECT_FALSE(r.enabled(SlotId::stopper));
  r.tick(TimerId::start_repeatchance);
  EXPECT_TRUE(r.m.running(TimerId::yes_no));
  EXPECT_FALSE(r.m.running(TimerId::start_repeatchance));
  EXPECT_TRUE(r.enabled(SlotId::stopper));
  EXPECT_EQ(r.m.repeat_step, 0);
  EXPECT_EQ(r.take_cues(), std::vector<Cue>{Cue::yesno});
  r.tick(TimerId::yes_no);
  EXPECT_EQ(r.display(), kNoText);  // phase 0 after start-up moves on to NO
  r.tick(TimerId::yes_no);
  EXPECT_EQ(r.display(), kYesText);
}

TEST(RepeatChance, StreakButtonDoesNothingOutsideTheCycle) {
  OfferRig r;
  r.click(SlotId::stopper);
  EXPECT_EQ(r.m.repeat_pressed, W::unset);
  EXPECT_TRUE(r.enabled(SlotId::stopper));
}

struct JackpotCase {
  float percent;
  Word press_on;
  Word taken;
  int ticks;  // from the press to the decision
  bool norepeat;
};

class JackpotOffer : public ::testing::TestWithParam<JackpotCase> {};

TEST_P(JackpotOffer, DecidesByThePayoutPercentage) {
  const JackpotCase& p = GetParam();
  OfferRig r;
  r.m.actual_percent = p.percent;
  r.open(W::jackpot);
  r.press_on(p.press_on);
  EXPECT_EQ(r.ticks_to_decide(), p.ticks);
  EXPECT_FALSE(r.m.running(TimerId::yes_no));
  EXPECT_EQ(r.m.repeat_answer, p.taken);
  EXPECT_EQ(r.take_cues(), p.norepeat ? std::vector<Cue>{Cue::norepeat} : std::vector<Cue>{});
  r.close_display();

  if (p.taken == W::no) {
    r.expect_closed();
    return;
  }
  // A quarter of a credit buys £25 more, paid like any win; then the offer is back.
  EXPECT_EQ(r.m.credits, 19.75f);
  EXPECT_EQ(r.m.money_in, 0);
  EXPECT_EQ(r.m.win_value, 25);
  EXPECT_TRUE(r.m.running(TimerId::wintobank));
  ASSERT_TRUE(r.run_until([&] { return r.m.running(TimerId::start_repeatchance); }));
  EXPECT_NEAR(r.m.bank, 25, 1e-3);
  EXPECT_EQ(r.m.repeat_kind, W::jackpot);
  EXPECT_FALSE(r.enabled(SlotId::start));
}

INSTANTIATE_TEST_SUITE_P(
    Bands, JackpotOffer,
    ::testing::Values(
        // up to 70: only YES is taken, a stop on NO costs one tick
        JackpotCase{65, W::no, W::yes, 2, false}, JackpotCase{65, W::yes, W::yes, 1, false},
        JackpotCase{70, W::no, W::yes, 2, false},
        // above 70 up to 80: the answer on show
        JackpotCase{75, W::no, W::no, 1, false}, JackpotCase{75, W::yes, W::yes, 1, false},
        JackpotCase{80, W::no, W::no, 1, false}, JackpotCase{80, W::yes, W::yes, 1, false},
        // above 80: only NO
        JackpotCase{80.5f, W::yes, W::no, 2, true}, JackpotCase{80.5f, W::no, W::no, 1, true}),
    [](const auto& test) {
      const JackpotCase& c = test.param;
      return case_name({c.percent, "stop_on", c.press_on});
    });

// A taken jackpot repeat is paid for with a quarter credit: without it (or
// with credits too large for single precision to take a quarter off) the
// offer is refused as if paid out, and credits never go below zero.
TEST(RepeatChance, AJackpotRepeatIsTakenOnlyWhenItsQuarterCreditIsThere) {
  struct Case {
    float credits;
    Word taken;
    float after;
  };
  for (Case c : {Case{0, W::no, 0}, Case{0.2f, W::no, 0.2f}, Case{0.25f, W::yes, 0},
                 Case{1, W::yes, 0.75f}, Case{3e7f, W::no, 3e7f}}) {
    SCOPED_TRACE(c.credits);
    OfferRig r;
    r.m.actual_percent = 65;  // YES would be forced
    r.m.credits = c.credits;
    r.open(W::jackpot);
    r.press_on(W::yes);
    EXPECT_EQ(r.ticks_to_decide(), c.taken == W::yes ? 1 : 2);
    EXPECT_EQ(r.m.repeat_answer, c.taken);
    EXPECT_EQ(r.take_cues(),
              c.taken == W::yes ? std::vector<Cue>{} : std::vector<Cue>{Cue::norepeat});
    r.close_display();
    EXPECT_EQ(r.m.credits, c.after);
    EXPECT_EQ(r.m.running(TimerId::wintobank), c.taken == W::yes);
    EXPECT_EQ(r.m.repeat_kind, c.taken == W::yes ? W::jackpot : W::unset);
  }
}

TEST(RepeatChance, AChainOfJackpotRepeatsEndsWhenTheBooksCannotMove) {
  OfferRig r;
  // So large that a 20p step no longer changes Money Out: Actual % stays at 69,
  // where only YES is taken.
  r.m.money_in = 1e7f;
  r.m.money_out = 6.9e6f;
  r.m.actual_percent = 69;
  r.m.credits = 2;
  r.m.repeat_kind = W::jackpot;
  r.m.disable(SlotId::start);
  r.m.enable(TimerId::start_repeatchance);
  int taken = 0;
  for (int offer = 0; offer < 20; ++offer) {
    ASSERT_TRUE(r.run_until([&] { return r.m.running(TimerId::yes_no); }));
    r.click(SlotId::stopper);
    ASSERT_TRUE(r.run_until([&] { return !r.m.running(TimerId::yes_no); }));
    if (r.m.repeat_answer == W::no) break;
    ++taken;
    EXPECT_GE(r.m.credits, 0);
  }
  EXPECT_EQ(taken, 8);  // two credits pay for eight
  EXPECT_EQ(r.m.money_out, 6.9e6f) << "the books did not move";
  ASSERT_TRUE(r.run_until([&] { return !r.busy(); }));
  EXPECT_EQ(r.m.credits, 0);
  EXPECT_EQ(r.m.repeat_kind, W::unset);
  EXPECT_NEAR(r.m.bank, 8 * 25, 1e-2);
}

struct StreakCase {
  Word colour;
  float total;
  Word taken;
};

class StreakOffer : public ::testing::TestWithParam<StreakCase> {};

TEST_P(StreakOffer, DecidesByWhatTheStreakHasPaid) {
  const StreakCase& p = GetParam();
  OfferRig r;
  r.m.streak_colour = p.colour;
  r.m.streak_total = p.total;
  r.m.streak_line = 30;
  r.m.enable(TimerId::redstreak);
  r.m.enable(TimerId::mixedstreak);
  r.open(W::winstreak);
  // A stop on the wrong answer is taken on the next.
  r.press_on(p.taken == W::yes ? W::no : W::yes);
  EXPECT_EQ(r.ticks_to_decide(), 2);
  EXPECT_EQ(r.m.repeat_answer, p.taken);
  EXPECT_EQ(r.take_cues(), std::vector<Cue>{p.taken == W::yes ? Cue::win : Cue::norepeat});
  r.close_display();

  if (p.taken == W::yes) {
    EXPECT_TRUE(r.m.running(TimerId::start_winstreak));
    EXPECT_TRUE(r.m.running(TimerId::mixedstreak));  // the animation runs on
    EXPECT_EQ(r.m.streak_total, p.total);
    EXPECT_EQ(r.m.repeat_kind, W::winstreak);
    return;
  }
  EXPECT_FALSE(r.m.running(TimerId::redstreak));
  EXPECT_FALSE(r.m.running(TimerId::mixedstreak));
  EXPECT_EQ(r.m.streak_line, 0);
  for (int k = 1; k <= 9; ++k) EXPECT_EQ(r.image(grid_slot(k)), Image::slight);
  r.expect_closed();
}

INSTANTIATE_TEST_SUITE_P(
    Limits, StreakOffer,
    ::testing::Values(StreakCase{W::red, 20, W::yes}, StreakCase{W::red, 21, W::no},
                      StreakCase{W::blue, 12, W::yes}, StreakCase{W::blue, 12.4f, W::no},
                      StreakCase{W::mixed, 7, W::yes}, StreakCase{W::mixed, 8, W::no},
                      StreakCase{W::mixed, 0, W::yes}),
    [](const auto& test) {
      return case_name({test.param.colour, test.param.total});
    });

TEST(RepeatChance, TimeOutCountCarriesOverToTheNextOffer) {
  OfferRig r;
  r.m.actual_percent = 75;  // the answer on show is taken
  r.open(W::jackpot);
  // Nobody presses: the machine stops the cycle itself after 170 ticks.
  for (int n = 1; n <= 169; ++n) r.tick(TimerId::yes_no);
  EXPECT_NE(r.m.repeat_pressed, W::yes);
  r.tick(TimerId::yes_no);
  EXPECT_EQ(r.m.repeat_pressed, W::yes);
  EXPECT_EQ(r.m.repeat_timeout_step, 0);
  EXPECT_EQ(r.ticks_to_decide(1), 1);
  EXPECT_EQ(r.m.repeat_answer, W::yes);  // 170 ticks from NO end on YES

  // A second offer stopped after 30 ticks leaves 30 on the count...
  ASSERT_TRUE(r.run_until([&] { return r.m.running(TimerId::yes_no); }));
  for (int n = 1; n <= 30; ++n) r.tick(TimerId::yes_no);
  ASSERT_EQ(r.m.repeat_answer, W::yes);
  r.click(SlotId::stopper);
  EXPECT_EQ(r.ticks_to_decide(1), 1);
  EXPECT_EQ(r.m.repeat_timeout_step, 30);

  // ...so a third one times out after 140.
  ASSERT_TRUE(r.run_until([&] { return r.m.running(TimerId::yes_no); }));
  for (int n = 1; n <= 139; ++n) r.tick(TimerId::yes_no);
  EXPECT_NE(r.m.repeat_pressed, W::yes);
  r.tick(TimerId::yes_no);
  EXPECT_EQ(r.m.repeat_pressed, W::yes);
  EXPECT_EQ(r.ticks_to_decide(1), 1);
}

TEST(RepeatChance, MixedStreakRepeatsUntilItHasPaidMoreThanSeven) {
  OfferRig r;
  r.m.streak_colour = W::mixed;
  r.m.repeat_kind = W::winstreak;
  r.m.enable(TimerId::start_winstreak);
  // Runs paying £3, £3, £1 and £1; the player stops each cycle as it opens.
  const double kDraws[] = {0.9, 0.9, 0.1, 0.1};
  const float kTotals[] = {3, 6, 7, 8};
  for (int run = 0; run < 4; ++run) {
    SCOPED_TRACE(run);
    r.rnd({kDraws[run]});
    ASSERT_TRUE(r.run_until([&] { return r.m.running(TimerId::cash_win); }));
    EXPECT_EQ(r.m.streak_total, kTotals[run]);
    ASSERT_TRUE(r.run_until([&] { return r.m.running(TimerId::yes_no); }));
    EXPECT_TRUE(r.m.running(TimerId::mixedstreak));
    r.click(SlotId::stopper);
    ASSERT_TRUE(r.run_until([&] { return !r.m.running(TimerId::yes_no); }));
    EXPECT_EQ(r.m.repeat_answer, run < 3 ? W::yes : W::no);
  }
  ASSERT_TRUE(r.run_until([&] { return !r.busy(); }));
  EXPECT_NEAR(r.m.bank, 8, 1e-3);
  EXPECT_EQ(r.m.credits, 20);
  EXPECT_FALSE(r.m.running(TimerId::mixedstreak));
  EXPECT_EQ(r.m.streak_line, 0);
  EXPECT_EQ(r.m.repeat_kind, W::unset);
  EXPECT_EQ(r.m.streak_total, 0);
  EXPECT_TRUE(r.enabled(SlotId::start));
}

// A stop made as the cycle opens, before it has shown an answer, waits for the
// first answer of this cycle: not the answer an earlier offer left behind,
// and never the empty answer of the first offer since start-up.
struct EarlyStopCase {
  std::int16_t phase;
  Word answer;
  Word taken;
};

class EarlyStop : public ::testing::TestWithParam<EarlyStopCase> {};

TEST_P(EarlyStop, IsDecidedOnTheFirstAnswerShown) {
  const EarlyStopCase& p = GetParam();
  OfferRig r;
  r.m.actual_percent = 75;
  r.m.repeat_phase = p.phase;
  r.m.repeat_answer = p.answer;
  r.open(W::jackpot);
  r.click(SlotId::stopper);
  r.tick(TimerId::yes_no);
  EXPECT_TRUE(r.m.running(TimerId::yes_no));
  EXPECT_EQ(r.display(), p.taken == W::yes ? kYesText : kNoText);
  EXPECT_EQ(r.ticks_to_decide(1), 1);
  EXPECT_EQ(r.m.repeat_answer, p.taken);
  r.close_display();
  if (p.taken == W::no)
    r.expect_closed();
  else
    EXPECT_TRUE(r.m.running(TimerId::wintobank));
}

INSTANTIATE_TEST_SUITE_P(Offers, EarlyStop,
                         ::testing::Values(EarlyStopCase{0, W::unset, W::no},
                                           EarlyStopCase{2, W::yes, W::no},
                                           EarlyStopCase{1, W::no, W::yes}),
                         [](const auto& test) {
                           return case_name({"phase", test.param.phase, test.param.answer});
                         });

// An offer the limits do not cover is refused, whatever the player does, and
// the machine pays nothing more.
struct UncoveredCase {
  Word kind;
  const char* colour;
  float measure;
};

class UncoveredOffer : public ::testing::TestWithParam<UncoveredCase> {};

TEST_P(UncoveredOffer, IsRefusedOnNo) {
  const UncoveredCase& p = GetParam();
  OfferRig r;
  r.m.streak_colour = r.m.words.intern(p.colour);
  r.m.actual_percent = r.m.streak_total = p.measure;
  r.m.win_value = 0.05f;
  r.open(p.kind);
  r.press_on(W::yes);
  EXPECT_EQ(r.ticks_to_decide(), 2);
  EXPECT_EQ(r.m.repeat_answer, W::no);
  EXPECT_EQ(r.take_cues(), std::vector<Cue>{Cue::norepeat});
  r.close_display();
  r.expect_closed();
  EXPECT_EQ(r.m.credits, 20);
  EXPECT_EQ(r.m.bank, 0);
  EXPECT_EQ(r.m.win_value, 0.05f);
}

INSTANTIATE_TEST_SUITE_P(
    Measures, UncoveredOffer,
    ::testing::Values(UncoveredCase{W::jackpot, "", 10000}, UncoveredCase{W::jackpot, "", -5},
                      UncoveredCase{W::jackpot, "", std::numeric_limits<float>::quiet_NaN()},
                      UncoveredCase{W::winstreak, "", 0}, UncoveredCase{W::winstreak, "green", 0},
                      UncoveredCase{W::winstreak, "red", -1}),
    [](const auto& test) {
      const UncoveredCase& c = test.param;
      return case_name({c.kind, c.colour, c.measure});
    });

}  // namespace
}  // namespace plindle::test
