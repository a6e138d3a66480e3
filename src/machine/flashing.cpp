// Button flashing: a six-step cycle that lights what the player may press.
// It only changes images; it enables and disables nothing.
#include "machine/flashing.hpp"

#include "ground/machine.hpp"

namespace plindle {

namespace {

// Start flashes while credits remain with no nudges and no win-to-bank transfer running, or while
// either nudge selector runs; otherwise it is held dark. It is lit on step 1 only when enabled, so
// a disabled Start that qualifies is never lit, only darkened on step 4.
void flash_start(Machine& m, int step) {
  bool flashing = (m.credits > 0 && m.nudges == 0 && !m.running(TimerId::wintobank)) ||
                  m.running(TimerId::pseudo_nudges) || m.running(TimerId::skill_nudges);
  if (!flashing) {
    m.show(SlotId::start, Image::startpicdark);
    return;
  }
  if (step == 1 && m.slot(SlotId::start).enabled) m.show(SlotId::start, Image::startpiclight);
  if (step == 4) m.show(SlotId::start, Image::startpicdark);
}

void flash_streak_button(Machine& m, int step) {
  // The Streak button flashes only while the yes_no timer runs, lit on step 1 and dark on step 4.
  if (!m.running(TimerId::yes_no)) {
    m.show(SlotId::stopper, Image::stoppicdark);
    return;
  }
  if (step == 1) m.show(SlotId::stopper, Image::stoppiclight);
  if (step == 4) m.show(SlotId::stopper, Image::stoppicdark);
}

// True when another reel shows the same line symbol as reel k: symbols A, B, A pair reels 1 and 3,
// and leave reel 2 lone.
bool paired(const Machine& m, int k) {
  Word w = m.line_symbol(k);
  for (int other = 1; other <= 3; ++other)
    if (other != k && m.line_symbol(other) == w) return true;
  return false;
}

// Paired reels flash three times a cycle, lone reels once, held reels stay lit.
void flash_hold_lamps(Machine& m, int step) {
  bool flashing = m.hold_offer == Word::yes && m.nudges == 0 && !m.running(TimerId::reelspin1) &&
                  !m.running(TimerId::reelspin2) && !m.running(TimerId::reelspin3);
  // With nudges left the lamps are not touched here, because tick_nudgetimer draws the hold
  // buttons during nudging.
  if (!flashing) {
    if (m.nudges == 0)
      for (int k = 1; k <= 3; ++k) m.show(hold_slot(k), Image::holdpicdark);
    return;
  }
  // Traced over steps 1 to 6: an unheld paired reel goes lit, dark, lit, dark, lit, dark; an
  // unheld lone reel is lit on 1 and dark on 4; a held reel is lit on 1 and never darkened.
  for (int k = 1; k <= 3; ++k) {
    bool unheld = m.held(k) == Word::no;
    bool pair = unheld && paired(m, k);
    switch (step) {
      case 1: m.show(hold_slot(k), Image::holdpiclight); break;
      case 2:
      case 6:
        if (pair) m.show(hold_slot(k), Image::holdpicdark);
        break;
      case 3:
      case 5:
        if (pair) m.show(hold_slot(k), Image::holdpiclight);
        break;
      case 4:
        if (unheld) m.show(hold_slot(k), Image::holdpicdark);
        break;
      default: break;
    }
  }
}

// Cancel flashes only while holds are offered and at least one reel is held.
void flash_cancel(Machine& m, int step) {
  bool any_held = m.held1 == Word::yes || m.held2 == Word::yes || m.held3 == Word::yes;
  if (m.hold_offer != Word::yes || !any_held) {
    m.show(SlotId::cancelbutton, Image::cancelpicdark);
    return;
  }
  if (step == 1) m.show(SlotId::cancelbutton, Image::cancelpiclight);
  if (step == 4) m.show(SlotId::cancelbutton, Image::cancelpicdark);
}

}  // namespace

// All four lamps read the same step before it advances; steps run 1 to 6, and 7 wraps to 1.
void tick_butflash(Machine& m) {
  int step = m.flash_step;
  flash_start(m, step);
  flash_streak_button(m, step);
  flash_hold_lamps(m, step);
  flash_cancel(m, step);
  if (++m.flash_step == 7) m.flash_step = 1;
}

}  // namespace plindle
