// The nudge award. The Drift decides the kind: nudges given at once while it
// is low, a random-nudges selector in the middle, skill nudges when high.
#include "holds_nudges/nudge_award.hpp"

#include "ground/machine.hpp"
#include "holds_nudges/holds.hpp"

namespace plindle {

namespace {

constexpr Image kCountImages[] = {Image::nudge1, Image::nudge12, Image::nudge123, Image::nudge1234,
                                  Image::nudge12345};
constexpr Image kSingleLamps[] = {Image::nudge1, Image::nudge2, Image::nudge3, Image::nudge4,
                                  Image::nudge5};
// The random-nudges lamps hop 5, 3, 4, 2, 1.
constexpr Image kPseudoLamps[] = {Image::nudge5, Image::nudge3, Image::nudge4, Image::nudge2,
                                  Image::nudge1};

constexpr std::string_view kNudgeNow = "     * NUDGE NOW *";

// Every Drift gets a kind: below 6 nudges at once, below 10 random nudges,
// from 10 on skill nudges.
std::int16_t nudge_kind(float drift) {
  if (drift < 6) return 1;
  if (drift < 10) return 2;
  return 3;
}

// Nudges given at once: the higher the Drift, the more.
std::int16_t nudges_at_once(Machine& m) {
  float d = m.drift;
  if (d > 5) return m.draw(4);
  if (d > 4) return m.draw(3);
  if (d > 3) return m.draw(2);
  m.random.reseed(m.time_of_day());
  return 1;
}

// `text` is a literal: the display keeps it by reference.
void start_selector(Machine& m, std::string_view text, TimerId selector) {
  m.show_literal(text);
  m.enable(SlotId::stopper);
  for (int k = 1; k <= 3; ++k) m.disable(hold_slot(k));
  m.enable(selector);
}

}  // namespace

Image nudge_count_image(int n) {
  return n >= 1 && n <= 5 ? kCountImages[n - 1] : Image::none;
}

void award_nudges(Machine& m) {
  m.nudge_roll = m.draw(2);
  if (m.nudge_roll != 1) {
    m.nudges = 0;
    return;
  }
  clear_holds(m);
  m.nudge_mode = nudge_kind(m.drift);
  // Modes 1, 2 and 3: nudges given at once, at random, by skill.
  ++m.tally.nudge_awards[Tally::at_once + static_cast<std::size_t>(m.nudge_mode - 1)];
  switch (m.nudge_mode) {
    case 1:
      m.nudges = nudges_at_once(m);
      m.disable(SlotId::start);
      if (m.nudges > 0) m.enable(TimerId::addnudges);
      break;
    case 2: start_selector(m, "     RANDOM NUDGES", TimerId::pseudo_nudges); break;
    default: start_selector(m, "      SKILL NUDGES", TimerId::skill_nudges); break;
  }
  if (m.nudges > 0) m.enable(TimerId::nudge_text);
}

void tick_pseudo_nudges(Machine& m) {
  if (m.pseudo_nudge_step >= 1 && m.pseudo_nudge_step <= 5)
    m.show(SlotId::nudgepanel, kPseudoLamps[m.pseudo_nudge_step - 1]);
  if (++m.pseudo_nudge_step == 6) m.pseudo_nudge_step = 1;
  m.play(Cue::ping);
}

void tick_skill_nudges(Machine& m) {
  if (++m.nudges == 6) m.nudges = 1;
  if (m.nudges >= 1 && m.nudges <= 5) m.show(SlotId::nudgepanel, kSingleLamps[m.nudges - 1]);
  m.play(Cue::ping);
}

void tick_addnudges(Machine& m) {
  m.disable(SlotId::start);
  std::int16_t old = m.add_nudge_step;
  m.add_nudge_step = static_cast<std::int16_t>(old + 1);
  if (old == m.nudges) m.add_nudge_step = 6;

  if (m.add_nudge_step >= 1 && m.add_nudge_step <= 5) {
    m.show(SlotId::nudgepanel, kCountImages[m.add_nudge_step - 1]);
    m.play(Cue::addnudge);
  } else if (m.add_nudge_step == 6) {
    m.add_nudge_step = 0;
    m.disable(TimerId::addnudges);
    m.enable(TimerId::nudgetimer);
    m.enable(TimerId::nudge_text);
    m.play(Cue::nudgenow);
  } else {
    m.play(Cue::addnudge);
  }
}

std::int64_t quiet_addnudges(const Machine& m) {
  if (m.slot(SlotId::start).enabled) return 0;
  // Each tick counts one lamp on, until the count reaches the nudges or the
  // sixth step.
  std::int64_t n = 0;
  for (std::int16_t step = m.add_nudge_step; step != m.nudges && step != 5 && n < 8; ++step) ++n;
  return n;
}

void pass_addnudges(Machine& m, std::int64_t n) {
  m.add_nudge_step = static_cast<std::int16_t>(m.add_nudge_step + n);
}

bool no_win_showing(const Machine& m) {
  return m.win_value < 0.1f;
}

void tick_nudge_text(Machine& m) {
  if (!no_win_showing(m)) return;
  if (!m.display_is(kNudgeNow)) {
    m.show_literal(kNudgeNow);
  } else if (m.nudges >= 2) {
    m.show_form(DisplayForm::nudges, m.nudges);
  } else {
    m.show_literal("    YOU HAVE 1 NUDGE");
  }
}

}  // namespace plindle
