// The books on the Statistics window.
#include <gtest/gtest.h>

#include "rig.hpp"

namespace plindle::test {
namespace {

// Reads the text that the open Statistics window holds for one box.
std::string box(const Rig& r, StatsBox b) {
  return r.m.stats.box(b);
}

// A confirmed reset puts £100 in, £80 out and a £125 hopper on the books, but the boxes show them
// only after the next refresh; last_win still shows in text1 and machine_take stays at 3.
TEST(Statistics, ResetThenTheNextRefreshShowsTheFreshBooks) {
  Rig r;
  r.m.last_win = 7;
  r.m.machine_take = 3;
  r.m.choose(MenuId::statscreen);
  r.answer_yes = true;
  r.m.click_statistics(Machine::StatsButton::reset);
  EXPECT_EQ(r.messages, std::vector<std::string>{"Are you sure?"});
  EXPECT_EQ(r.titles, std::vector<std::string>{"Reset Machine Statistics"});
  // Waiting 500 ms lets the refresh timer fire once, so the boxes show the books after the reset.
  r.wait(500);
  EXPECT_EQ(box(r, StatsBox::moneyin), " £100.00");
  EXPECT_EQ(box(r, StatsBox::moneyout), " £80.00");
  EXPECT_EQ(box(r, StatsBox::pcent), " 80%");
  EXPECT_EQ(box(r, StatsBox::text4), "80.00%");
  EXPECT_EQ(box(r, StatsBox::difference), " 0");
  EXPECT_EQ(box(r, StatsBox::text2), " £125.00");
  EXPECT_EQ(box(r, StatsBox::text3), " £0.00");
  EXPECT_EQ(box(r, StatsBox::text6), " £0.00");
  EXPECT_EQ(box(r, StatsBox::text5), " £0.00");
  EXPECT_EQ(box(r, StatsBox::text1), " £7.00");
  EXPECT_EQ(r.m.machine_take, 3);
}

TEST(Statistics, TwentyGamesAndATwoPoundWinAfterAReset) {
  Rig r;
  r.m.money_in = 100;
  r.m.money_out = 80;
  r.m.hopper = 125;
  // Twenty 25p stakes and ten 20p wins leave £105 in and £82 out, which shows as 78.09%.
  for (int i = 0; i < 20; ++i) add_to(r.m.money_in, 0.25);
  for (int i = 0; i < 10; ++i) add_to(r.m.money_out, 0.2);
  r.m.choose(MenuId::statscreen);
  r.wait(500);
  EXPECT_EQ(box(r, StatsBox::pcent), " 78.09%");
  EXPECT_EQ(box(r, StatsBox::difference), " -1.90");
  // Books changed while the window is open appear on the following refresh, not at once.
  r.m.money_out = 90;
  r.wait(500);
  EXPECT_EQ(box(r, StatsBox::difference), " +5.714");
}

TEST(Statistics, OpeningFillsTheBoxesWithAFreshPercent) {
  Rig r;
  r.m.money_in = 100;
  r.m.money_out = 80;
  r.m.choose(MenuId::statscreen);
  EXPECT_EQ(box(r, StatsBox::moneyin), " £100.00");
  EXPECT_EQ(box(r, StatsBox::pcent), " 80%");
  EXPECT_EQ(box(r, StatsBox::difference), " 0");
}

// With money_in at zero, actual_percent is kept as it was rather than recomputed.
TEST(Statistics, NoMoneyInLeavesThePercentAndStillWritesTheBoxes) {
  Rig r;
  r.m.actual_percent = 12.5f;
  r.m.money_out = 3;
  r.m.drift = -0.4f;
  r.m.choose(MenuId::statscreen);
  r.wait(500);
  EXPECT_EQ(r.m.actual_percent, 12.5f);
  EXPECT_EQ(box(r, StatsBox::pcent), " 12.5%");
  EXPECT_EQ(box(r, StatsBox::text6), " -£0.40");
}

TEST(Statistics, NoKeepsTheBooksAndButtonsFlashUntilReturn) {
  Rig r;
  r.m.money_in = 5;
  r.m.choose(MenuId::statscreen);
  // answer_yes is not set, so the confirmation is declined and money_in stays at 5.
  r.m.click_statistics(Machine::StatsButton::reset);
  EXPECT_EQ(r.m.money_in, 5);
  // The button images are saved to check the flash: changed after 200 ms, back after 400 ms.
  Image back = r.m.stats.back, reset = r.m.stats.reset;
  r.wait(200);
  EXPECT_NE(r.m.stats.back, back);
  EXPECT_NE(r.m.stats.reset, reset);
  r.wait(200);
  EXPECT_EQ(r.m.stats.back, back);
  // Back closes the window and stops both of its timers.
  r.m.click_statistics(Machine::StatsButton::back);
  EXPECT_FALSE(r.m.stats.open);
  EXPECT_FALSE(r.m.running(TimerId::percentagetimer));
  EXPECT_FALSE(r.m.running(TimerId::stats_Timer1));
}

}  // namespace
}  // namespace plindle::test
