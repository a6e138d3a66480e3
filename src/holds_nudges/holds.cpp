// Holds. The machine judges every hold: two reels held on a pair is a good
// hold, three good holds on consecutive games earn the I LIKE IT spin-in, and
// a hold against the DON'T HOLD ANY advice is a bad one.
#include "holds_nudges/holds.hpp"

#include "ground/machine.hpp"
#include "ground/shared.hpp"

namespace plindle {

namespace {

// Two of the three line symbols are `w` (reels 1 and 3, 1 and 2, or 2 and 3).
bool pair_of(const Machine& m, Word w) {
  int count = (m.line_symbol1 == w) + (m.line_symbol2 == w) + (m.line_symbol3 == w);
  return count >= 2;
}

// A pair stands on the line with no S ball on it.
bool pair_on_line(const Machine& m) {
  Word a = m.line_symbol1, b = m.line_symbol2, c = m.line_symbol3;
  if (a == Word::unset || b == Word::unset || c == Word::unset) return false;
  return a == c || a == b || b == c;
}

bool good_pair(const Machine& m, int i, int j) {
  return m.line_symbol(i) == m.line_symbol(j) && m.line_symbol(i) != Word::unset;
}

}  // namespace

void decide_hold_offer(Machine& m) {
  Word before = m.hold_offer;
  int r = m.draw(6);
  if (r == 1 || r == 3) m.hold_offer = Word::yes;
  if ((m.good_holds == 1 || m.good_holds == 2) && pair_of(m, Word::pound)) m.hold_offer = Word::yes;
  if (m.good_holds == 1 && (pair_of(m, Word::cherry) || pair_of(m, Word::melon)))
    m.hold_offer = Word::yes;
  if (m.hold_offer == Word::yes && before != Word::yes) ++m.tally.hold_offers;
}

void hold_reel(Machine& m, int k) {
  if (m.hold_offer != Word::yes || m.held(k) == Word::yes) return;
  m.play(Cue::hold);
  m.held(k) = Word::yes;
  m.show(hold_slot(k), Image::holdpiclight);
  judge_holds(m);
}

void judge_holds(Machine& m) {
  if (m.dont_hold_advice == Word::true_ || m.good_holds == 3) {
    ++m.tally.bad_holds;
    m.show_literal("    *** BAD HOLD ***");
    m.play(Cue::badhold);
    m.spin_in_due = Word::false_;
    m.dont_hold_advice = Word::false_;
    return;
  }

  // The one pair held with the third reel free, if any.
  const Word y = Word::yes, n = Word::no;
  int i = 0, j = 0;
  if (m.held1 == y && m.held2 == y && m.held3 == n) {
    i = 1, j = 2;
  } else if (m.held1 == y && m.held3 == y && m.held2 == n) {
    i = 1, j = 3;
  } else if (m.held2 == y && m.held3 == y && m.held1 == n) {
    i = 2, j = 3;
  }
  if (i && good_pair(m, i, j)) {
    ++m.good_holds;
    ++m.tally.good_holds;
  }

  if (m.good_holds == 3) {
    m.spin_in_due = Word::true_;
    ++m.tally.let_em_spin;
    m.show_literal("      LET 'EM SPIN");
    m.hold_offer = Word::yes;
    m.play(Cue::okeydoke);
    m.dont_hold_advice = Word::false_;
  }
}

void click_cancel(Machine& m) {
  if (m.held1 != Word::yes && m.held2 != Word::yes && m.held3 != Word::yes) return;
  m.show(SlotId::cancelbutton, Image::cancelpicdark);
  m.play(Cue::cancel);
  if (m.good_holds > 0) {
    --m.good_holds;
    m.spin_in_due = Word::false_;
    show_bank_and_credits(m);
  }
  m.held1 = m.held2 = m.held3 = Word::no;
}

void decide_hold_advice(Machine& m) {
  int r = m.draw(6);
  float p = m.actual_percent;
  if (p >= 0 && p <= 85) {
    if (r != 1 && r != 2) {
      m.hold_offer = Word::no;
      return;
    }
    m.hold_offer = Word::yes;
    ++m.tally.hold_offers;
  } else if (p >= 85.1f && p <= 9999) {
    if (r != 1) {
      m.hold_offer = Word::no;
      return;
    }
    m.hold_offer = Word::yes;
    ++m.tally.hold_offers;
  }

  if (pair_on_line(m)) {
    m.dont_hold_advice = Word::true_;
    m.nudges = 0;
    m.hold_offer = Word::yes;
    ++m.tally.dont_hold_any;
    m.show_literal("     DON'T HOLD ANY");
    m.play(Cue::okeydoke);
    m.spin_in_due = Word::true_;
  }
}

void clear_holds(Machine& m) {
  m.hold_offer = m.held1 = m.held2 = m.held3 = Word::no;
  for (int k = 1; k <= 3; ++k) m.show(hold_slot(k), Image::holdpicdark);
}

}  // namespace plindle
