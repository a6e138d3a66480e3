// The display line, the Options menu and the start-up state of the machine.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ground/shared.hpp"
#include "machine/front_end.hpp"
#include "reel_helpers.hpp"

namespace plindle {
namespace {

using test::Rig;

// --- The bank/credits line ---

TEST(BankAndCreditsLine, BankSixteenSpacesCredits) {
  // The line is the bank with a pound sign, two decimals, thousands commas and a leading minus,
  // then 16 spaces, then the credits with no fixed decimals (20, 0.25, -1).
  struct Case {
    float bank, credits;
    const char* bank_text;
    const char* credits_text;
  };
  const Case cases[] = {
      {0, 20, "£0.00", "20"},         {2.4f, 3, "£2.40", "3"},   {1234.5f, 19, "£1,234.50", "19"},
      {0.2f, 0.25f, "£0.20", "0.25"}, {-0.2f, 0, "-£0.20", "0"}, {0, -1, "£0.00", "-1"},
  };
  for (const Case& c : cases) {
    Machine m;
    m.bank = c.bank;
    m.credits = c.credits;
    show_bank_and_credits(m);
    EXPECT_EQ(m.display().text, std::string(c.bank_text) + std::string(16, ' ') + c.credits_text);
  }
}

// --- Options ---

class Options : public ::testing::Test {
 protected:
  Rig rig;
  // Menu choices and cues go through the rig, so rig.cues records what m plays.
  Machine& m = rig.m;
};

// Each item of a group sets its option and moves the check mark to itself,
// whichever item of the group was chosen before.
TEST_F(Options, EachItemSetsItsOptionAndMovesTheCheckMark) {
  struct Item {
    MenuId item;
    std::function<bool(const Machine&)> set;  // the option as the item leaves it
  };
  // Builds a check that both the option number and the display colour match; each LED item is
  // paired with its values in the table below.
  auto colour = [](std::int16_t option, std::int32_t shown) {
    return [=](const Machine& s) { return s.led_colour == option && s.display().colour == shown; };
  };
  auto mode = [](std::int16_t speed) {
    return [=](const Machine& s) { return s.reelspin_mode == speed; };
  };
  const std::vector<std::vector<Item>> groups = {
      {{MenuId::redled, colour(1, 255)},
       {MenuId::pled, colour(2, 16744703)},
       {MenuId::pinkled, colour(3, 8421631)},
       {MenuId::blueled, colour(4, 16776960)},
       {MenuId::yelled, colour(5, 65535)},
       {MenuId::gled, colour(6, 8454016)}},
      {{MenuId::fre, mode(1)}, {MenuId::sre, mode(2)}, {MenuId::rre, mode(3)}},
      {{MenuId::soundon, [](const Machine& s) { return s.sound == Word::on; }},
       {MenuId::soundoff, [](const Machine& s) { return s.sound == Word::off; }}},
      {{MenuId::flon, [](const Machine& s) { return s.flashing_logo == Word::yes; }},
       {MenuId::floff, [](const Machine& s) { return s.flashing_logo != Word::yes; }}},
  };
  // Every ordered pair in a group is run on the same machine, including an item chosen twice.
  // Choosing before and then c must set c's option and leave c as the only checked item of its
  // group. That makes 36 + 9 + 4 + 4 = 53 pairs.
  for (const std::vector<Item>& group : groups)
    for (const Item& before : group)
      for (const Item& c : group) {
        SCOPED_TRACE(::testing::Message()
                     << menu_item(before.item).name << " then " << menu_item(c.item).name);
        m.choose(before.item);
        m.choose(c.item);
        EXPECT_TRUE(c.set(m));
        for (const Item& other : group)
          EXPECT_EQ(m.is_checked(other.item), other.item == c.item) << menu_item(other.item).name;
      }
}

// With sound off, play emits nothing; once sound is on again, cues reach the rig.
TEST_F(Options, SoundOffSilencesCuesAndOnBringsThemBack) {
  m.choose(MenuId::soundoff);
  m.play(Cue::start);
  EXPECT_TRUE(rig.cues.empty());
  m.choose(MenuId::soundon);
  m.play(Cue::win);
  EXPECT_EQ(rig.cues, std::vector<Cue>{Cue::win});
}

// --- Start-up ---

// The saved machine file as a test gives it: fields to read, or a failure.
class FakeFile : public MachineFile {
 public:
  explicit FakeFile(bool ok) : ok_(ok) {}
  // Writes fixed values whatever ok_ holds and then returns ok_, so a failed read still leaves
  // money_in and the reel positions set.
  bool read(Machine& m) override {
    m.money_in = 12.5f;
    m.reel1_pos = 3;
    m.reel2_pos = 9;
    m.reel3_pos = 14;
    m.reelspin_mode = reelspin_mode;
    m.sound = sound;
    m.flashing_logo = flashing_logo;
    m.led_colour = led_colour;
    return ok_;
  }
  // Reports success without storing anything.
  bool write(const Machine&, std::string&) override { return true; }
  // The option values read hands over; a test changes them before loading to try other values.
  std::int16_t reelspin_mode = 2;
  Word sound = Word::off;
  Word flashing_logo = Word::yes;
  std::int16_t led_colour = 4;

 private:
  bool ok_;
};

// After a good read, the reels show the images for the file's positions 3, 9 and 14, and the
// listed lamps and buttons start in the images given. The listed buttons are enabled and only the
// button-flash timer runs. The game starts from 20 credits and an empty bank, while money_in comes
// from the file.
TEST(StartUp, WindowsLampsButtonsAndValues) {
  Machine m;
  FakeFile file(true);
  m.file = &file;
  machine_window_load(m);

  const std::pair<SlotId, Image> shown[] = {
      {SlotId::reel1, Image::bcm},
      {SlotId::reel2, Image::cbp},
      {SlotId::reel3, Image::sms},  // whatever positions the file holds
      {SlotId::hold1, Image::holdpicdark},
      {SlotId::hold2, Image::holdpicdark},
      {SlotId::hold3, Image::holdpicdark},
      {SlotId::toplogo, Image::title},
      {SlotId::nudgenow, Image::nudgenowpiclight},
      {SlotId::nudgepanel, Image::nudge0},
      {SlotId::cancelbutton, Image::cancelpicdark},
      {SlotId::stopper, Image::stoppicdark},
      {SlotId::start, Image::startpicdark},
  };
  for (auto [slot, image] : shown) EXPECT_EQ(m.slot(slot).image, image) << slot_name(slot);
  for (int k = 1; k <= 9; ++k) EXPECT_EQ(m.slot(grid_slot(k)).image, Image::slight) << k;
  for (int k = 1; k <= 11; ++k) EXPECT_EQ(m.slot(cash_slot(k)).image, cash_light(k)) << k;
  for (SlotId b : {SlotId::start, SlotId::hold1, SlotId::hold2, SlotId::hold3, SlotId::cancelbutton,
                   SlotId::stopper, SlotId::Picture1})
    EXPECT_TRUE(m.slot(b).enabled) << slot_name(b);

  // Walks every timer: butflash must be running and no other.
  for (std::size_t i = 0; i < kTimerCount; ++i) {
    auto id = static_cast<TimerId>(i);
    EXPECT_EQ(m.running(id), id == TimerId::butflash) << timer_info(id).name;
  }

  EXPECT_EQ(m.credits, 20);
  EXPECT_EQ(m.bank, 0);
  EXPECT_EQ(m.held1, Word::no);
  EXPECT_EQ(m.held2, Word::no);
  EXPECT_EQ(m.held3, Word::no);
  EXPECT_EQ(m.dont_hold_advice, Word::false_);
  EXPECT_EQ(m.hold_offer, Word::unset);
  EXPECT_EQ(m.spin_in_due, Word::unset);
  EXPECT_EQ(m.anim_step, 0);
  EXPECT_EQ(m.line_symbol1, Word::unset);
  EXPECT_EQ(m.line_symbol2, Word::unset);
  EXPECT_EQ(m.line_symbol3, Word::unset);
  EXPECT_EQ(m.money_in, 12.5f);
  EXPECT_EQ(m.reel2_pos, 9);
  EXPECT_EQ(m.display().text, test::bank_line("20"));
}

// The file's options (speed 2, sound off, flashing logo, LED 4) each check their menu item and
// leave the other items unchecked. LED 4 sets the display colour 16776960, the same as the blue
// item in the Options test.
TEST(StartUp, OptionsFromTheSavedFile) {
  Machine m;
  FakeFile file(true);
  m.file = &file;
  machine_window_load(m);
  EXPECT_EQ(m.reelspin_mode, 2);
  EXPECT_TRUE(m.is_checked(MenuId::sre));
  EXPECT_FALSE(m.is_checked(MenuId::fre));
  EXPECT_TRUE(m.is_checked(MenuId::soundoff));
  EXPECT_FALSE(m.is_checked(MenuId::soundon));
  EXPECT_TRUE(m.is_checked(MenuId::flon));
  EXPECT_FALSE(m.is_checked(MenuId::floff));
  EXPECT_TRUE(m.is_checked(MenuId::blueled));
  EXPECT_EQ(m.display().colour, 16776960);
}

// LED 7 and speed 0 check no item, leaving the earlier colour 123 and the value 7 as read. A sound
// word that is neither on nor off checks Sound off, and a flashing logo of no checks Flashing off.
TEST(StartUp, UnexpectedOptionValues) {
  // A word table, used to make a word other than on or off.
  WordTable words;
  Machine m;
  m.set_colour(123);
  FakeFile file(true);
  file.led_colour = 7;
  file.reelspin_mode = 0;
  file.sound = words.intern("loud");
  file.flashing_logo = Word::no;
  m.file = &file;
  machine_window_load(m);
  for (MenuId item :
       {MenuId::redled, MenuId::pled, MenuId::pinkled, MenuId::blueled, MenuId::yelled,
        MenuId::gled, MenuId::fre, MenuId::sre, MenuId::rre, MenuId::soundon, MenuId::flon})
    EXPECT_FALSE(m.is_checked(item)) << menu_item(item).name;
  EXPECT_TRUE(m.is_checked(MenuId::soundoff));
  EXPECT_TRUE(m.is_checked(MenuId::floff));
  EXPECT_EQ(m.display().colour, 123);
  EXPECT_EQ(m.led_colour, 7);
}

// When read fails, no menu item is checked and the display stays empty. Credits are still set to
// 20, and the values read before the failure are kept.
TEST(StartUp, UnreadableFileSkipsTheOptionSteps) {
  Machine m;
  FakeFile file(false);
  m.file = &file;
  machine_window_load(m);
  for (std::size_t i = 0; i < kMenuCount; ++i)
    EXPECT_FALSE(m.is_checked(static_cast<MenuId>(i))) << menu_item(static_cast<MenuId>(i)).name;
  EXPECT_EQ(m.display().text, "");
  EXPECT_EQ(m.credits, 20);
  // What was read before the failure is kept.
  EXPECT_EQ(m.money_in, 12.5f);
}

// With no file attached, sound is never set. A game started then plays no cue, even though it runs
// and costs a credit.
TEST(StartUp, NoFileMeansNoSound) {
  struct Sink : CueSink {
    void play(Cue c) override { played.push_back(c); }
    std::vector<Cue> played;
  } sink;
  Machine m;
  m.cue_sink = &sink;
  machine_window_load(m);
  EXPECT_EQ(m.sound, Word::unset);
  m.click(SlotId::start);
  m.advance(1000);
  EXPECT_TRUE(sink.played.empty());
  EXPECT_FLOAT_EQ(m.credits, 19);
}

}  // namespace
}  // namespace plindle
