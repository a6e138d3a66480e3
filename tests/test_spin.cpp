// The spin animation: frames of the six reel timers, the speed rules, the
// stop step, guards and timing.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "reel_helpers.hpp"

namespace plindle {
namespace {

using test::Rig;
constexpr Image e1 = Image::effect1, e2 = Image::effect2, e3 = Image::effect3, e4 = Image::effect4;

// The pictures that start-up leaves in the reel windows.
constexpr std::array<Image, 3> kStartUpWindows = {Image::bcm, Image::cbp, Image::sms};

class Spin : public ::testing::Test {
 protected:
  // A spin already under way: the counter at 1, nothing held, the given speed.
  void under_way(std::int16_t mode) {
    m.anim_step = 1;
    m.reelspin_mode = mode;
  }
  std::array<Image, 3> windows() const {
    return {rig.image(SlotId::reel1), rig.image(SlotId::reel2), rig.image(SlotId::reel3)};
  }
  int reelstops() const {
    int n = 0;
    for (Cue c : rig.cues) n += c == Cue::reelstop;
    return n;
  }

  Rig rig;
  Machine& m = rig.m;
};

// --- Frames ---

struct FrameCase {
  TimerId timer;
  int first_reel;  // the frames blur this reel and those to its right
  std::array<std::array<Image, 3>, 4> frames;
};

const FrameCase kFrameCases[] = {
    {TimerId::reelspin1, 1, {{{e1, e2, e3}, {e4, e1, e2}, {e3, e4, e1}, {e2, e3, e4}}}},
    {TimerId::spinreel1, 1, {{{e1, e2, e3}, {e4, e1, e2}, {e3, e4, e1}, {e2, e3, e4}}}},
    {TimerId::reelspin2, 2, {{{e1, e2}, {e3, e4}, {e2, e3}, {e4, e1}}}},
    {TimerId::spinreel2, 2, {{{e1, e2}, {e3, e4}, {e2, e3}, {e4, e1}}}},
    {TimerId::reelspin3, 3, {{{e1}, {e2}, {e3}, {e4}}}},
    {TimerId::spinreel3, 3, {{{e1}, {e2}, {e3}, {e4}}}},
};

TEST_F(Spin, SlowSpinShowsFramesOneToEightThenStopsOnTheNinthTick) {
  for (const FrameCase& c : kFrameCases) {
    SCOPED_TRACE(std::string(timer_info(c.timer).name));
    Rig r;
    r.m.anim_step = 1;
    r.m.reelspin_mode = 2;
    r.m.credits = 0.25f;  // nothing is offered when reel 3 ends the spin
    r.rnd({Rig::pos(5)});
    r.m.enable(c.timer);
    for (int tick = 1; tick <= 8; ++tick) {
      r.wait(50);
      for (int reel = 1; reel <= 3; ++reel) {
        Image expected = reel < c.first_reel ? kStartUpWindows[reel - 1]
                                             : c.frames[(tick - 1) % 4][reel - c.first_reel];
        EXPECT_EQ(r.image(reel_slot(reel)), expected) << "tick " << tick << " reel " << reel;
      }
      EXPECT_EQ(r.m.anim_step, tick + 1);
      EXPECT_TRUE(r.m.running(c.timer));
    }
    EXPECT_TRUE(r.cues.empty());
    r.wait(50);
    EXPECT_FALSE(r.m.running(c.timer));
    EXPECT_EQ(r.m.anim_step, 1);
    EXPECT_EQ(r.take_cues(), std::vector<Cue>{Cue::reelstop});
  }
}

// --- Timing of a normal spin ---

struct Moment {
  Millis t;
  Image reel1, reel2, reel3;
  int reelstops;
};

TEST_F(Spin, FirstFastSpinAfterStartUpStartsWithASilentTick) {
  m.credits = 1.25f;  // nothing is offered after this spin
  rig.rnd({Rig::pos(5), Rig::pos(6), Rig::pos(7)});
  rig.click(SlotId::start);
  EXPECT_EQ(m.anim_step, 0);
  const Moment moments[] = {
      {50, Image::bcm, Image::cbp, Image::sms, 0},  // counter 0 -> 1, nothing drawn
      {100, e1, e2, e3, 0},
      {150, e4, e1, e2, 0},
      {200, e3, e4, e1, 0},
      {250, Image::bcm, e3, e4, 1},  // reel 1 stops on its 5th tick
      {300, Image::bcm, e1, e2, 1},
      {350, Image::bcm, e3, e4, 1},
      {400, Image::bcm, e2, e3, 1},
      {450, Image::bcm, Image::cmp, e1, 2},
      {500, Image::bcm, Image::cmp, e1, 2},
      {550, Image::bcm, Image::cmp, e2, 2},
      {600, Image::bcm, Image::cmp, e3, 2},
      {650, Image::bcm, Image::cmp, Image::mps, 3},
  };
  for (const Moment& mo : moments) {
    rig.wait(mo.t - m.now());
    EXPECT_EQ(windows(), (std::array<Image, 3>{mo.reel1, mo.reel2, mo.reel3})) << mo.t;
    EXPECT_EQ(reelstops(), mo.reelstops) << mo.t;
  }
  EXPECT_FALSE(test::reels_spinning(m));
  EXPECT_EQ(m.anim_step, 1);

  // The next spin starts from 1: each reel stops on its 4th tick.
  ASSERT_TRUE(rig.enabled(SlotId::start));
  m.credits = 5;
  rig.rnd({Rig::pos(11), Rig::pos(12), Rig::pos(13)});
  rig.click(SlotId::start);
  rig.wait(199);
  EXPECT_TRUE(m.running(TimerId::reelspin1));
  rig.wait(1);
  EXPECT_TRUE(m.running(TimerId::reelspin2));
  rig.wait(200);
  EXPECT_TRUE(m.running(TimerId::reelspin3));
  rig.wait(199);
  EXPECT_TRUE(m.running(TimerId::reelspin3));
  rig.wait(1);
  EXPECT_FALSE(test::reels_spinning(m));
  EXPECT_EQ(windows(), (std::array<Image, 3>{Image::pbs, Image::bsm, Image::sms}));
}

TEST_F(Spin, FastStopReplacesFrameThreeAndLeavesTheOtherReelsOnFrameFour) {
  under_way(1);
  rig.rnd({Rig::pos(12)});
  m.enable(TimerId::reelspin1);
  rig.wait(150);
  EXPECT_EQ(windows(), (std::array<Image, 3>{e3, e4, e1}));
  rig.wait(50);
  EXPECT_EQ(windows(), (std::array<Image, 3>{Image::bsm, e3, e4}));
  EXPECT_FALSE(m.running(TimerId::reelspin1));
  EXPECT_TRUE(m.running(TimerId::reelspin2));
  EXPECT_EQ(reelstops(), 1);
  EXPECT_EQ(m.anim_step, 1);
}

// --- Speed rules ---

// Tick on which reel 1's timer (normal or streak spin) stops, counter
// starting at 1.
int stop_tick(Rig& r, TimerId timer) {
  r.m.anim_step = 1;
  r.m.enable(timer);
  for (int tick = 1; tick <= 20; ++tick) {
    r.wait(50);
    if (!r.m.running(timer)) return tick;
  }
  return 0;
}

TEST_F(Spin, ReelSpeedByMode) {
  struct Case {
    std::int16_t mode;
    int normal, streak;
  };
  for (Case c : {Case{1, 4, 5}, Case{2, 9, 9}, Case{0, 9, 9}, Case{4, 9, 9}, Case{-1, 9, 9}}) {
    Rig a, b;
    a.m.reelspin_mode = b.m.reelspin_mode = c.mode;
    a.rnd({Rig::pos(5)});
    EXPECT_EQ(stop_tick(a, TimerId::reelspin1), c.normal) << c.mode;
    EXPECT_EQ(stop_tick(b, TimerId::spinreel1), c.streak) << c.mode;
  }
}

TEST_F(Spin, RandomModeDrawsOneInThreeForFast) {
  struct Case {
    double rnd;
    int normal, streak;
  };
  for (Case c : {Case{2.0 / 3, 4, 5}, Case{0.99, 4, 5}, Case{0.6666, 9, 9}, Case{0.0, 9, 9}}) {
    Rig a, b;
    a.m.reelspin_mode = b.m.reelspin_mode = 3;
    a.rnd({c.rnd, Rig::pos(5)});
    b.rnd({c.rnd});
    EXPECT_EQ(stop_tick(a, TimerId::reelspin1), c.normal) << c.rnd;
    EXPECT_EQ(stop_tick(b, TimerId::spinreel1), c.streak) << c.rnd;
    EXPECT_EQ(a.m.reel1_pos, 5);
  }
}

TEST_F(Spin, RandomModeDrawsOncePerReelAtFrameFour) {
  under_way(3);
  m.credits = 0.25f;
  // Speed then position, reel by reel: Fast, Slow, Slow.
  rig.rnd({0.7, Rig::pos(5), 0.0, Rig::pos(6), 0.5, Rig::pos(7)});
  m.enable(TimerId::reelspin1);
  rig.wait(200);
  EXPECT_EQ(m.reel1_pos, 5);
  EXPECT_TRUE(m.running(TimerId::reelspin2));
  rig.wait(449);
  EXPECT_TRUE(m.running(TimerId::reelspin2));
  rig.wait(1);
  EXPECT_EQ(m.reel2_pos, 6);
  rig.wait(450);
  EXPECT_FALSE(test::reels_spinning(m));
  EXPECT_EQ(m.reel3_pos, 7);
  EXPECT_EQ(m.random.forced_left(), 0u);
}

TEST_F(Spin, ModeChosenDuringASpinAppliesToReelsStillSpinning) {
  under_way(1);
  rig.rnd({Rig::pos(5), Rig::pos(6)});
  m.enable(TimerId::reelspin1);
  rig.wait(200);
  ASSERT_TRUE(m.running(TimerId::reelspin2));
  m.choose(MenuId::sre);
  rig.wait(449);
  EXPECT_TRUE(m.running(TimerId::reelspin2));
  rig.wait(1);
  EXPECT_FALSE(m.running(TimerId::reelspin2));
  EXPECT_TRUE(m.running(TimerId::reelspin3));
}

TEST_F(Spin, FastStreakSpinKeepsFrameFourForAnInterval) {
  under_way(1);
  m.enable(TimerId::spinreel1);
  rig.wait(200);
  EXPECT_EQ(windows(), (std::array<Image, 3>{e2, e3, e4}));
  EXPECT_EQ(m.anim_step, 9);
  EXPECT_TRUE(m.running(TimerId::spinreel1));
  EXPECT_EQ(reelstops(), 0);
  rig.wait(50);
  EXPECT_FALSE(m.running(TimerId::spinreel1));
  EXPECT_EQ(reelstops(), 1);
}

TEST_F(Spin, CounterOutsideTheFramesIsOnlyAdvanced) {
  under_way(2);
  m.anim_step = 0;
  m.enable(TimerId::reelspin2);
  rig.wait(50);
  EXPECT_EQ(m.anim_step, 1);
  EXPECT_EQ(windows(), kStartUpWindows);
}

// --- Which reels a frame blurs ---

// The first frame blurs the spinning reel and those to its right, but not a
// held one; while DON'T HOLD ANY stands (or the advice is unset) a normal
// spin blurs only its own reel, and a streak spin is not affected.
TEST_F(Spin, HeldReelsKeepTheirWindows) {
  constexpr Image bcm = Image::bcm, cbp = Image::cbp, sms = Image::sms;
  constexpr Word no = Word::no, yes = Word::yes;
  struct Case {
    TimerId timer;
    Word held1, held2, held3;
    Word advice;
    std::array<Image, 3> windows;  // after the first tick
  };
  const Case cases[] = {
      {TimerId::reelspin1, no, yes, no, Word::false_, {e1, cbp, e3}},
      {TimerId::reelspin1, no, no, yes, Word::false_, {e1, e2, sms}},
      {TimerId::reelspin2, no, no, yes, Word::false_, {bcm, e1, sms}},
      {TimerId::reelspin2, no, yes, no, Word::false_, {bcm, cbp, e2}},
      {TimerId::spinreel1, yes, yes, yes, Word::false_, {e1, e2, e3}},
      {TimerId::spinreel2, no, yes, no, Word::false_, {bcm, cbp, e2}},
      {TimerId::spinreel2, no, no, yes, Word::false_, {bcm, e1, sms}},
      {TimerId::spinreel3, yes, yes, yes, Word::false_, {bcm, cbp, e1}},
      {TimerId::reelspin1, no, no, no, Word::true_, {e1, cbp, sms}},
      {TimerId::reelspin2, no, no, no, Word::true_, {bcm, e1, sms}},
      {TimerId::spinreel1, no, no, no, Word::true_, {e1, e2, e3}},
      {TimerId::reelspin1, no, no, no, Word::unset, {e1, cbp, sms}},
      {TimerId::reelspin2, no, no, no, Word::unset, {bcm, e1, sms}},
      {TimerId::spinreel1, no, no, no, Word::unset, {e1, e2, e3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << timer_info(c.timer).name << " held " << fixed_word_text(c.held1)
                 << fixed_word_text(c.held2) << fixed_word_text(c.held3) << " advice "
                 << fixed_word_text(c.advice));
    Rig r;
    r.m.anim_step = 1;
    r.m.held1 = c.held1;
    r.m.held2 = c.held2;
    r.m.held3 = c.held3;
    r.m.dont_hold_advice = c.advice;
    r.m.enable(c.timer);
    r.wait(50);
    EXPECT_EQ((std::array<Image, 3>{r.image(SlotId::reel1), r.image(SlotId::reel2),
                                    r.image(SlotId::reel3)}),
              c.windows);
  }
}

// --- Guards ---

TEST_F(Spin, HeldReelOneStopsAtOnceWithoutFrameOrSound) {
  WordTable words;
  for (Word held : {Word::yes, Word::unset, words.intern("maybe")}) {
    SCOPED_TRACE(std::string(words.text(held)));
    Rig r;
    r.m.held1 = held;
    r.m.anim_step = 5;
    r.m.reel1_pos = 11;
    r.m.spin_in_due = Word::true_;
    r.rnd({Rig::pos(3)});
    r.m.enable(TimerId::reelspin1);
    r.wait(50);
    EXPECT_FALSE(r.m.running(TimerId::reelspin1));
    EXPECT_EQ(r.m.anim_step, 1);
    EXPECT_EQ(r.image(SlotId::reel1), Image::bcm);
    EXPECT_EQ(r.image(SlotId::reel2), Image::cbp);
    EXPECT_TRUE(r.cues.empty());
    // stop_reel1 ran: no draw for the held reel, hand-over to reel 2. The
    // spin-in flag was not looked at.
    EXPECT_TRUE(r.m.running(TimerId::reelspin2));
    EXPECT_EQ(r.m.reel1_pos, 11);
    EXPECT_EQ(r.m.random.forced_left(), 1u);
    EXPECT_EQ(r.m.spin_in_due, Word::true_);
  }
}

TEST_F(Spin, ReelThreeHeldDuringItsSpinWaitsForCancelThenStopsAsUsual) {
  // The offer of the last spin still stands while the next one runs, so a
  // hold pressed during reel 3's spin is honoured: the reel waits on its blur
  // frame until Cancel releases it, then spins on and stops on a drawn position.
  m.reelspin_mode = 2;
  m.hold_offer = Word::yes;
  rig.rnd({Rig::pos(5), Rig::pos(6), Rig::pos(7), Rig::pick(2, 6), Rig::pick(2, 2)});
  rig.click(SlotId::start);
  for (int n = 0; !m.running(TimerId::reelspin3); ++n) {
    ASSERT_LT(n, 100);
    ASSERT_TRUE(m.step(m.now() + 1000));
  }
  rig.wait(150);  // three frames of reel 3
  Image frame = rig.image(SlotId::reel3);
  ASSERT_NE(frame, Image::sms);
  rig.click(SlotId::hold3);
  EXPECT_EQ(m.held3, Word::yes);
  rig.take_cues();

  rig.wait(5000);
  EXPECT_TRUE(m.running(TimerId::reelspin3));
  EXPECT_EQ(rig.image(SlotId::reel3), frame);
  EXPECT_EQ(m.reel3_pos, 0);  // never drawn
  EXPECT_FALSE(rig.enabled(SlotId::start));
  EXPECT_EQ(reelstops(), 0);

  rig.click(SlotId::cancelbutton);
  EXPECT_EQ(m.held3, Word::no);
  test::run_reels(rig);
  EXPECT_EQ(reelstops(), 1);
  EXPECT_EQ(m.reel3_pos, 7);
  EXPECT_EQ(rig.image(SlotId::reel3), window_at(7).picture);
  EXPECT_EQ(m.line_symbol3, Word::pound);
  // finish_spin ran: the holds are withdrawn and Start comes back.
  EXPECT_EQ(m.hold_offer, Word::no);
  EXPECT_EQ(rig.display(), test::bank_line("19"));
  EXPECT_TRUE(rig.enabled(SlotId::start));
  EXPECT_EQ(m.random.forced_left(), 0u);
}

TEST_F(Spin, ReelTwoHasNoGuard) {
  under_way(1);
  m.held2 = Word::yes;
  m.reel2_pos = 4;
  m.enable(TimerId::reelspin2);
  rig.wait(150);
  EXPECT_EQ(windows(), (std::array<Image, 3>{Image::bcm, Image::cbp, e3}));
  EXPECT_TRUE(m.running(TimerId::reelspin2));
  rig.wait(50);
  EXPECT_FALSE(m.running(TimerId::reelspin2));
  EXPECT_EQ(reelstops(), 1);
  EXPECT_EQ(m.reel2_pos, 4);
  EXPECT_TRUE(m.running(TimerId::reelspin3));
}

// --- Sound ---

TEST_F(Spin, CuesOfAPaidGameOnlyWhileSoundIsOn) {
  WordTable words;
  for (Word sound : {Word::on, Word::off, Word::unset, words.intern("loud")}) {
    SCOPED_TRACE(std::string(words.text(sound)));
    Rig r;
    r.m.sound = sound;
    r.m.credits = 1;
    r.rnd({Rig::pos(5), Rig::pos(6), Rig::pos(7)});
    r.click(SlotId::start);
    test::run_reels(r);
    EXPECT_EQ(r.m.reel3_pos, 7);
    std::vector<Cue> expected;
    if (sound == Word::on) expected = {Cue::start, Cue::reelstop, Cue::reelstop, Cue::reelstop};
    EXPECT_EQ(r.cues, expected);
  }
}

TEST_F(Spin, StreakStopStepIsSilentWithSoundOff) {
  under_way(1);
  m.sound = Word::off;
  m.enable(TimerId::spinreel3);
  rig.wait(250);
  EXPECT_FALSE(m.running(TimerId::spinreel3));
  EXPECT_TRUE(rig.cues.empty());
}

}  // namespace
}  // namespace plindle
