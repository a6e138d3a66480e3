// Credits and bank. One insertion moves £1 in four 25p steps; a step only
// moves money the bank holds, so the bank never goes below zero.
#include "machine/credits.hpp"

#include "ground/machine.hpp"
#include "ground/shared.hpp"
#include "holds_nudges/holds.hpp"

namespace plindle {

namespace {

constexpr double kStep = 0.25;
// A bank holds a 25p step when it holds 25p to the nearest half penny: the
// bank is a sum of 20p payments in single precision.
constexpr float kStepHeld = 0.245f;
// The transfer's steps: 1 to 4 move a credit each, the 5th ends it.
constexpr int kLastStep = 5;

bool bank_holds_a_step(const Machine& m) {
  return m.bank > kStepHeld;
}

}  // namespace

void click_coins(Machine& m) {
  if (m.bank > 0.1f && bank_holds_a_step(m)) {
    m.enable(TimerId::banktocredits);
    if (m.game_running()) {
      m.coins_start_pending = true;
      return;
    }
    m.enable(SlotId::start);
    // A spin that ended with no credits made no hold offer; make it now.
    if (m.credits == 0) decide_hold_offer(m);
    return;
  }
  m.warn(m.credits > 0 ? "You have no credits to insert!  Continue your game!"
                       : "You have no credits to insert!  Start a new game!");
}

void tick_banktocredits(Machine& m) {
  // Steps 1 to 4 are those a pass makes; a step out of range only counts on.
  if (quiet_banktocredits(m) > 0) {
    if (bank_holds_a_step(m)) m.play(Cue::win2bank);
    pass_banktocredits(m, 1);
  } else {
    ++m.bank_transfer_step;
  }
  if (m.bank_transfer_step == kLastStep) {
    m.disable(TimerId::banktocredits);
    m.bank_transfer_step = 0;
    m.coins_start_pending = false;
  }
}

std::int64_t quiet_banktocredits(const Machine& m) {
  // A step out of its range (a machine file's) ticks as it comes.
  if (m.bank_transfer_step < 0 || m.bank_transfer_step >= kLastStep - 1) return 0;
  return kLastStep - 1 - m.bank_transfer_step;
}

void pass_banktocredits(Machine& m, std::int64_t n) {
  // n of steps 1 to 4, the display written once (without the cue: a machine
  // that passes ticks has nobody to hear it). Credits reach Start once no
  // game runs: those asked for during a game, and those arriving after Start
  // was pressed ahead of them or after a game begun on the first of them
  // ended on no credits. Start left dark over credits would be a machine no
  // press could play.
  const bool game = m.game_running();
  float bank = m.bank, credits = m.credits;
  bool arrived_any = false, light_start = false;
  for (; n > 0; --n) {
    ++m.bank_transfer_step;
    const bool arrived = bank > kStepHeld;
    if (arrived) {
      add_to(bank, -kStep);
      add_to(credits, 1);
      arrived_any = true;
    }
    if ((arrived || m.coins_start_pending) && !game && credits > 0) {
      m.coins_start_pending = false;
      light_start = true;
    }
  }
  m.bank = bank;
  m.credits = credits;
  if (arrived_any) show_bank_and_credits(m);
  if (light_start) m.enable(SlotId::start);
}

void new_game(Machine& m) {
  m.credits = 20;
  m.bank = 0;
  m.held1 = m.held2 = m.held3 = Word::no;
  m.dont_hold_advice = Word::false_;
  show_bank_and_credits(m);
  if (!m.game_running()) m.enable(SlotId::start);
}

}  // namespace plindle
