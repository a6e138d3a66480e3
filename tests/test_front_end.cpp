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

// The display keeps a form with its figures and writes the text out when
// read: the text is the form's, and asking whether it shows a text gives the
// same answer as reading it, whether the form was written out or not.
TEST(Display, FormsWriteTheirTextWhenReadAndAnswerAsTheTextWould) {
  struct Case {
    DisplayForm form;
    float a, b, c;
    const char* text;
  };
  const Case cases[] = {
      {DisplayForm::bank_and_credits, 12.4f, 3, 0, "£12.40                3"},
      {DisplayForm::bank_and_credits, -0.2f, 0.25f, 0, "-£0.20                0.25"},
      {DisplayForm::payment, 1.2f, 3.8f, 19, "£1.20     £3.80     19"},
      {DisplayForm::win, 1234.5f, 0, 0, "          £1,234.50"},
      {DisplayForm::won, 1.6f, 0, 0, "   YOU HAVE WON £1.60"},
      {DisplayForm::bonus, 0.4f, 0, 0, "        *£0.40 * "},
      {DisplayForm::bonus_sum, 1.6f, 0.4f, 2, "  £1.60 +£0.40 : £2.00"},
      {DisplayForm::nudges, 4, 0, 0, "   YOU HAVE 4 NUDGES"},
  };
  const char* others[] = {"",           "     * NUDGE NOW *", "£",
                          "          ", "   YOU HAVE WON ",   "   YOU HAVE 1 NUDGE",
                          "£12.40"};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    for (bool written : {false, true}) {
      Machine m;
      m.show_form(c.form, c.a, c.b, c.c);
      if (written) {
        EXPECT_EQ(m.display().text, c.text);
      }
      EXPECT_TRUE(m.display_is(c.text));
      for (const char* other : others) EXPECT_FALSE(m.display_is(other)) << other;
      EXPECT_EQ(m.display().text, c.text);
      EXPECT_TRUE(m.take_changes().display);
    }
  }
  // A literal is kept by reference and read as itself; a text is copied.
  Machine m;
  m.show_literal("    *** I LIKE IT ***");
  EXPECT_TRUE(m.display_is("    *** I LIKE IT ***"));
  EXPECT_EQ(m.display().text, "    *** I LIKE IT ***");
  std::string made = "made here";
  m.show_text(made);
  made = "changed";
  EXPECT_EQ(m.display().text, "made here");
  EXPECT_TRUE(m.display_is("made here"));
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
