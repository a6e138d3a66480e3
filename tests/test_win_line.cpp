// The pay table and the streak rule, judged on the line and the squares.
#include <gtest/gtest.h>

#include "case_names.hpp"
#include "payouts/pay_table.hpp"
#include "payouts/win_line.hpp"
#include "rig.hpp"

namespace plindle::test {
namespace {

// A prize of 0 marks a losing line. lamp is the 1-based place of the prize on the ladder, and 0
// for a losing line.
struct LineCase {
  Word a, b, c;
  float prize;  // 0: the line pays nothing
  int lamp;
};

class PayTable : public ::testing::TestWithParam<LineCase> {};

// A paying line sets win_value and last_win, starts the cash_win timer, disables Start, darkens
// all eleven cash slots and sends one winner cue.
TEST_P(PayTable, PaysTheLineItsPrizeAndPresentsIt) {
  const LineCase& p = GetParam();
  Rig r;
  r.m.line_symbol1 = p.a;
  r.m.line_symbol2 = p.b;
  r.m.line_symbol3 = p.c;
  evaluate_win_line(r.m);
  // A losing line changes nothing here: no timer and no cue. The test returns before the paying
  // checks.
  if (p.prize == 0) {
    EXPECT_EQ(r.m.win_value, 0);
    EXPECT_FALSE(r.m.running(TimerId::cash_win));
    EXPECT_TRUE(r.cues.empty());
    return;
  }
  EXPECT_EQ(r.m.win_value, p.prize);
  EXPECT_EQ(r.m.last_win, p.prize);
  // The lamp number indexes kLadderPrizes from 0. For example, lamp 2 reads element 1, which must
  // hold 1.6.
  EXPECT_EQ(kLadderPrizes[static_cast<std::size_t>(p.lamp - 1)], p.prize);
  EXPECT_TRUE(r.m.running(TimerId::cash_win));
  EXPECT_FALSE(r.enabled(SlotId::start));
  for (int k = 1; k <= 11; ++k) EXPECT_EQ(r.image(cash_slot(k)), cash_dark(k));
  EXPECT_EQ(r.cues, std::vector<Cue>{Cue::winner});
  // Only three bells, paying 25, set repeat_kind to jackpot; every other paying line leaves it
  // unset.
  EXPECT_EQ(r.m.repeat_kind, p.a == Word::bell && p.prize == 25 ? Word::jackpot : Word::unset);
}

using W = Word;
// Mixed sevens pay 1.6 in either arrangement, and mixed bars pay 2.4. A bar among sevens pays
// nothing.
INSTANTIATE_TEST_SUITE_P(
    Lines, PayTable,
    ::testing::Values(
        LineCase{W::pound, W::pound, W::pound, 1.0f, 1},
        LineCase{W::rseven, W::rseven, W::bseven, 1.6f, 2},
        LineCase{W::bseven, W::rseven, W::bseven, 1.6f, 2},
        LineCase{W::cherry, W::cherry, W::cherry, 2.0f, 3},
        LineCase{W::gbar, W::gbar, W::ybar, 2.4f, 4}, LineCase{W::rbar, W::ybar, W::gbar, 2.4f, 4},
        LineCase{W::melon, W::melon, W::melon, 3.0f, 5},
        LineCase{W::gbar, W::gbar, W::gbar, 4.0f, 6}, LineCase{W::ybar, W::ybar, W::ybar, 5.0f, 7},
        LineCase{W::rbar, W::rbar, W::rbar, 7.0f, 8},
        LineCase{W::bseven, W::bseven, W::bseven, 10.0f, 9},
        LineCase{W::rseven, W::rseven, W::rseven, 15.0f, 10},
        LineCase{W::bell, W::bell, W::bell, 25.0f, 11},
        // Near misses: a bar with sevens, a pair with anything, S balls.
        LineCase{W::rbar, W::rseven, W::bseven, 0, 0}, LineCase{W::ybar, W::ybar, W::melon, 0, 0},
        LineCase{W::cherry, W::cherry, W::bell, 0, 0}, LineCase{W::unset, W::unset, W::unset, 0, 0},
        LineCase{W::rseven, W::bseven, W::unset, 0, 0}),
    [](const auto& test) {
      const LineCase& c = test.param;
      // Each case is named from its three words, so a failure names the line it was judging.
      return case_name({c.a, c.b, c.c});
    });

// A lone bell pays nothing, and the 0.05 left in win_value stays as it was rather than being
// cleared.
TEST(WinLine, LosingLineKeepsTheResidueOfTheLastPayment) {
  Rig r;
  r.m.win_value = 0.05f;
  r.m.line_symbol1 = Word::bell;
  evaluate_win_line(r.m);
  EXPECT_EQ(r.m.win_value, 0.05f);
  EXPECT_FALSE(r.m.running(TimerId::cash_win));
}

struct StreakCase {
  Word s1, s2, s3, colour;
  const char* text;
};

class StreakRule : public ::testing::TestWithParam<StreakCase> {};

// Three melons on the line would pay 3. With every square lit, the streak takes over: nudges go to
// 0, the hold offer becomes no, and the cash_win timer does not start.
TEST_P(StreakRule, ThreeLitSquaresStartAStreakOverAnyLine) {
  const StreakCase& p = GetParam();
  Rig r;
  r.m.line_symbol1 = r.m.line_symbol2 = r.m.line_symbol3 = Word::melon;  // a paying line
  r.m.streak_square1 = p.s1;
  r.m.streak_square2 = p.s2;
  r.m.streak_square3 = p.s3;
  r.m.nudges = 3;
  r.m.last_win = 9;
  evaluate_win_line(r.m);
  // Squares that are not all lit start no streak, and the melon line is paid through cash_win as
  // usual.
  if (p.colour == Word::unset) {
    EXPECT_TRUE(r.m.running(TimerId::cash_win));  // the line is paid normally
    EXPECT_FALSE(r.m.running(TimerId::start_winstreak));
    return;
  }
  EXPECT_EQ(r.m.streak_colour, p.colour);
  EXPECT_EQ(r.m.repeat_kind, Word::winstreak);
  EXPECT_EQ(r.display(), p.text);
  EXPECT_EQ(r.m.nudges, 0);
  EXPECT_EQ(r.m.hold_offer, Word::no);
  EXPECT_TRUE(r.m.running(TimerId::start_winstreak));
  EXPECT_FALSE(r.m.running(TimerId::cash_win));
  // win_value holds the melon prize of 3.0, while last_win stays at its earlier 9.
  EXPECT_EQ(r.m.win_value, 3.0f);  // kept for the streak run to replace
  EXPECT_EQ(r.m.last_win, 9);
  EXPECT_TRUE(r.enabled(SlotId::start));  // Start is the streak run's business
}

// Three squares of one colour give that colour, and any mix of red and blue gives mixed. A single
// unset square, as in the last case, means no streak.
INSTANTIATE_TEST_SUITE_P(
    Squares, StreakRule,
    ::testing::Values(StreakCase{W::red, W::red, W::red, W::red, "     * RED STREAK *"},
                      StreakCase{W::blue, W::blue, W::blue, W::blue, "     * BLUE STREAK *"},
                      StreakCase{W::red, W::blue, W::red, W::mixed, "    * MIXED STREAK *"},
                      StreakCase{W::blue, W::blue, W::red, W::mixed, "    * MIXED STREAK *"},
                      StreakCase{W::red, W::unset, W::red, W::unset, ""}),
    [](const auto& test) {
      const StreakCase& c = test.param;
      return case_name({c.s1, c.s2, c.s3});
    });

// Three bells under three blue squares end with repeat_kind winstreak instead of jackpot, yet
// win_value still holds the 25 bell prize.
TEST(WinLine, ThreeBellsUnderAStreakEndAsAStreak) {
  Rig r;
  r.m.line_symbol1 = r.m.line_symbol2 = r.m.line_symbol3 = Word::bell;
  r.m.streak_square1 = r.m.streak_square2 = r.m.streak_square3 = Word::blue;
  evaluate_win_line(r.m);
  EXPECT_EQ(r.m.repeat_kind, Word::winstreak);
  EXPECT_EQ(r.m.win_value, 25.0f);
}

}  // namespace
}  // namespace plindle::test
