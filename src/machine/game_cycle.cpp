// Start pressed: a paid game staked and its reels set going, or the spin-in.
#include "machine/game_cycle.hpp"

#include "ground/machine.hpp"
#include "ground/shared.hpp"
#include "holds_nudges/holds.hpp"
#include "holds_nudges/nudge_award.hpp"
#include "machine/credits.hpp"
#include "payouts/stake.hpp"
#include "payouts/win_line.hpp"
#include "streak/grid.hpp"

namespace plindle {

namespace {

constexpr int kSpinInSteps = 12;

void show_holds(Machine& m, Image image) {
  for (int k = 1; k <= 3; ++k) {
    m.show(hold_slot(k), image);
    m.enable(hold_slot(k));
  }
}

}  // namespace

void click_start(Machine& m) {
  // The press that stops a selector is not a game: Start stays dark until the
  // nudges are spent, so a second press cannot start one over them.
  if (m.running(TimerId::skill_nudges)) {
    // The skill selector stops on the count it shows.
    m.disable(SlotId::start);
    m.disable(TimerId::skill_nudges);
    m.disable(SlotId::stopper);
    show_holds(m, Image::holdpicdark);
    m.enable(TimerId::addnudges);
    return;
  }
  if (m.running(TimerId::pseudo_nudges)) {
    // Random nudges: the lamps were for show; the count is drawn now.
    m.disable(SlotId::start);
    m.disable(SlotId::stopper);
    m.disable(TimerId::pseudo_nudges);
    m.nudges = m.draw(5);
    show_holds(m, Image::holdpiclight);
    m.enable(TimerId::addnudges);
    return;
  }
  start_game(m);
}

void start_game(Machine& m) {
  m.disable(SlotId::start);
  m.show(SlotId::start, Image::startpiclight);
  m.streak_colour = Word::unset;
  m.repeat_kind = Word::unset;

  if (m.spin_in_due == Word::true_ && m.credits > 0.1f) {
    // I LIKE IT: no stake; the spin-in's reel stop clears spin_in_due.
    m.hold_offer = Word::no;
    ++m.tally.spin_ins;
    m.play(Cue::like_it);
    m.show_literal("    *** I LIKE IT ***");
    m.spin_in_step = 1;
    m.enable(TimerId::start_spin_in);
    return;
  }
  if (!(m.credits > 0.1f)) return;

  clear_streak_grid(m);
  ++m.tally.paid_games;
  m.play(Cue::start);
  m.spin_in_due = Word::false_;
  // A jackpot repeat costs a quarter credit, so the last credit may be part
  // spent: the game takes what is left of it, and credits never go below zero.
  if (m.credits >= 1)
    add_to(m.credits, -1);
  else
    m.credits = 0;
  add_to(m.money_in, kStakePounds);
  show_bank_and_credits(m);
  add_to(m.streak_pot, kStreakPotPounds);
  add_to(m.drift, kDriftPounds);
  add_to(m.machine_take, kTakePounds);
  if (m.hopper < 125)
    add_to(m.hopper, kStakePounds);
  else
    add_to(m.cashbox, kStakePounds);
  if (m.held1 == Word::no && m.held2 == Word::no && m.held3 == Word::no && m.good_holds > 0)
    m.good_holds = 0;
  start_reel_stops(m);
}

void tick_start_spin_in(Machine& m) {
  if (m.spin_in_step == kSpinInSteps) {
    m.spin_in_step = 1;
    m.disable(TimerId::start_spin_in);
    spin_in(m);
  } else {
    ++m.spin_in_step;
  }
}

std::int64_t quiet_start_spin_in(const Machine& m) {
  return m.spin_in_step < kSpinInSteps ? kSpinInSteps - m.spin_in_step : 0;
}

void pass_start_spin_in(Machine& m, std::int64_t n) {
  m.spin_in_step = static_cast<std::int16_t>(m.spin_in_step + n);
}

void spin_in(Machine& m) {
  m.held1 = m.held2 = m.held3 = Word::no;
  m.spinning_in = true;
  if (m.line_symbol3 == m.line_symbol2) {
    m.line_symbol1 = m.line_symbol2;
    m.held2 = m.held3 = Word::yes;
    m.enable(TimerId::reelspin1);
  } else if (m.line_symbol3 == m.line_symbol1) {
    m.line_symbol2 = m.line_symbol1;
    m.held1 = m.held3 = Word::yes;
    m.enable(TimerId::reelspin2);
  } else if (m.line_symbol2 == m.line_symbol1) {
    m.line_symbol3 = m.line_symbol1;
    m.held1 = m.held2 = Word::yes;
    m.enable(TimerId::reelspin3);
  } else {
    // No pair left to complete: the spin-in is void and Start comes back
    // rather than staying dark for good.
    m.spinning_in = false;
    m.spin_in_due = Word::false_;
    show_bank_and_credits(m);
    if (m.credits > 0) m.enable(SlotId::start);
  }
}

void start_reel_stops(Machine& m) {
  m.enable(TimerId::reelspin1);
}

void finish_spin(Machine& m) {
  const bool held = m.held1 == Word::yes || m.held2 == Word::yes || m.held3 == Word::yes;
  m.tally.next_source = held ? PaySource::after_holds : PaySource::line;
  clear_holds(m);
  show_bank_and_credits(m);
  evaluate_win_line(m);
  light_streak_squares(m);
  if (m.credits > 0.25f && m.win_value < 0.1f && m.streak_colour == Word::unset) {
    decide_hold_offer(m);
    if (m.hold_offer == Word::no) award_nudges(m);
  }
  // A win presentation or streak run started above keeps Start until it ends:
  // a press in the moment before its first tick would start a game over it.
  if (m.credits > 0 && m.nudges == 0 && !m.game_running())
    m.enable(SlotId::start);
  else
    m.show(SlotId::start, Image::startpicdark);
}

}  // namespace plindle
