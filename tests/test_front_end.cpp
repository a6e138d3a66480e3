// What a front end needs of the engine: the time of the next tick, the change
// set to redraw from, and one event at a time even across a modal message box.
#include <gtest/gtest.h>

#include <functional>

#include "rig.hpp"

namespace plindle {
namespace {

using test::Rig;

TEST(NextDue, IsTheEarliestRunningTimer) {
  Rig r;
  // butflash alone runs after start-up: its first tick is one interval away.
  EXPECT_EQ(r.m.next_due(), 150);
  r.m.credits = 1;
  r.rnd({Rig::pos(5), Rig::pos(6), Rig::pos(7)});
  r.click(SlotId::start);
  EXPECT_EQ(r.m.next_due(), 50);  // reelspin1
  r.m.pump_realtime(r.m.next_due());
  EXPECT_EQ(r.m.next_due(), 100);
  // With no timer running there is nothing to wait for.
  Machine bare;
  EXPECT_EQ(bare.next_due(), Scheduler<kTimerCount>::kNever);
}

TEST(Changes, NameWhatChangedOnceAndThenNothing) {
  Rig r;
  Changes start_up = r.m.take_changes();
  EXPECT_NE(start_up.slots, 0u);
  EXPECT_FALSE(r.m.take_changes().any());

  r.m.credits = 1;
  r.rnd({Rig::pos(5), Rig::pos(6), Rig::pos(7)});
  r.click(SlotId::start);
  Changes c = r.m.take_changes();
  auto bit = [](SlotId s) { return std::uint64_t{1} << static_cast<int>(s); };
  EXPECT_TRUE(c.slots & bit(SlotId::start));
  EXPECT_FALSE(c.slots & bit(SlotId::reel2));
  EXPECT_TRUE(c.display);  // the credits went down
  EXPECT_FALSE(c.menu);

  r.m.choose(MenuId::gled);
  c = r.m.take_changes();
  EXPECT_TRUE(c.menu);
  EXPECT_TRUE(c.display);    // the colour
  r.m.choose(MenuId::gled);  // the same mark again changes nothing on screen
  EXPECT_FALSE(r.m.take_changes().menu);

  r.m.choose(MenuId::statscreen);
  c = r.m.take_changes();
  EXPECT_TRUE(c.statistics_open);
  EXPECT_TRUE(c.statistics);
  r.wait(200);
  EXPECT_TRUE(r.m.take_changes().statistics);  // the buttons flash
  r.m.click_statistics(Machine::StatsButton::back);
  EXPECT_TRUE(r.m.take_changes().statistics_open);
  EXPECT_FALSE(r.m.stats.open);

  r.m.choose(MenuId::exgam);
  EXPECT_TRUE(r.m.take_changes().ended);
  EXPECT_FALSE(r.m.take_changes().ended);
}

// A message box whose own event loop delivers more events while it is open,
// as a modal Qt message box would.
class NestedLoopRig : public Rig {
 public:
  bool question(std::string_view text, std::string_view title) override {
    Rig::question(text, title);
    if (during) during();
    return answer_yes;
  }
  std::function<void()> during;
};

TEST(OneEventAtATime, AClickDuringAMessageBoxWaitsForItToClose) {
  NestedLoopRig r;
  r.answer_yes = true;
  r.m.choose(MenuId::statscreen);
  std::int16_t flash_before = 0;
  float credits_inside = -1;
  r.during = [&] {
    flash_before = r.m.flash_step;
    // The player presses Start and a second of ticks falls due meanwhile.
    r.m.click(SlotId::start);
    r.m.pump_realtime(r.m.now() + 1000);
    EXPECT_FALSE(r.m.step(r.m.now() + 1000));
    credits_inside = r.m.credits;
    EXPECT_EQ(r.m.flash_step, flash_before);  // no tick ran in the middle of the click
  };
  r.m.click_statistics(Machine::StatsButton::reset);  // asks "Are you sure?"
  EXPECT_FLOAT_EQ(credits_inside, 20);
  // The Reset answered Yes ran to its end, then the waiting Start press.
  EXPECT_FLOAT_EQ(r.m.money_in, 100.25f);
  EXPECT_FLOAT_EQ(r.m.credits, 19);
  EXPECT_TRUE(r.m.running(TimerId::reelspin1));
  // The ticks that fell due are still due, and run at the next pump.
  r.m.pump_realtime(r.m.now() + 1000);
  EXPECT_NE(r.m.flash_step, flash_before);
}

}  // namespace
}  // namespace plindle
