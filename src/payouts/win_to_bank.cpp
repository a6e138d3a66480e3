// The bonus win rounds a pence win up to the next pound; the payment then
// moves the win into the bank 20p a tick, from the Drift or the Streak Pot.
#include "payouts/win_to_bank.hpp"

#include <algorithm>
#include <cmath>

#include "ground/machine.hpp"
#include "ground/shared.hpp"
#include "payouts/stake.hpp"

namespace plindle {

namespace {

constexpr double kTransfer = kStepPounds;

void show_win(Machine& m) {
  m.show_form(DisplayForm::win, m.win_value);
}

// Up to n 20p steps in a row while more than 10p of the win is left, each
// from the Drift or else the Streak Pot (without the cue: a machine that
// passes ticks has nobody to hear it); returns the steps left.
std::int64_t pass_transfers(Machine& m, std::int64_t n) {
  float win = m.win_value;
  if (n <= 0 || win <= 0.1f) return n;
  float drift = m.drift, pot = m.streak_pot, bank = m.bank, hopper = m.hopper, out = m.money_out;
  std::uint64_t from_drift = 0, from_pot = 0;
  for (; n > 0 && !(win <= 0.1f); --n) {
    add_to(win, -kTransfer);
    if (drift > 0.25f || pot <= 0) {
      add_to(drift, -kTransfer);
      ++from_drift;
    } else {
      add_to(pot, -kTransfer);
      ++from_pot;
    }
    add_to(bank, kTransfer);
    add_to(hopper, -kTransfer);
    add_to(out, kTransfer);
  }
  m.win_value = win;
  m.drift = drift;
  m.streak_pot = pot;
  m.bank = bank;
  m.hopper = hopper;
  m.money_out = out;
  // The logo changes picture at each step: an odd number of them changes it once.
  if (m.flashing_logo == Word::yes && (from_drift + from_pot) % 2 == 1)
    m.show(SlotId::toplogo, m.shows(SlotId::toplogo, Image::title2) ? Image::title : Image::title2);
  m.tally.paid_20p_steps(from_drift, from_pot);
  update_actual_percent(m);
  m.show_form(DisplayForm::payment, m.bank, m.win_value, m.credits);
  return n;
}

// One 20p step, with its cue.
void transfer_20p(Machine& m) {
  m.play(Cue::win2bank);
  pass_transfers(m, 1);
}

void end_payment(Machine& m) {
  m.bank_pay_step = 1;
  m.bank_pay_end_step = 0;
  show_bank_and_credits(m);
  m.show(SlotId::toplogo, Image::title);
  m.disable(TimerId::wintobank);
  if (m.credits > 0.1f) m.enable(SlotId::start);
  if (m.repeat_kind == Word::jackpot || m.repeat_kind == Word::winstreak) {
    m.enable(TimerId::start_repeatchance);
    m.disable(SlotId::start);
  }
}

}  // namespace

void update_actual_percent(Machine& m) {
  // A machine file can hold a Money In of 0 or less; the figure then stays.
  if (m.money_in > 0) m.actual_percent = m.money_out / m.money_in * 100.0f;
}

namespace {

constexpr int kBonusSteps = 16;
constexpr int kPayFlashes = 9;  // the payment's steps before its first 20p
constexpr int kTransferStep = kPayFlashes + 1;
constexpr int kEndSteps = 10;
// The payment's 20p steps counted ahead at most (a win of over £800).
constexpr std::int64_t kMostCounted = 4096;

// What the bonus shows at each step; false at a step that shows nothing new.
bool show_bonus_step(Machine& m, int step) {
  switch (step) {
    case 1: m.show_form(DisplayForm::won, m.win_value); return true;
    case 4: m.show_literal("     * BONUS WIN *"); return true;
    case 8: m.show_form(DisplayForm::bonus, m.bonus_amount); return true;
    case 12:
      m.show_form(DisplayForm::bonus_sum, m.win_value, m.bonus_amount,
                  m.win_value + m.bonus_amount);
      return true;
    default: return false;
  }
}

// The payment's flashing: the win, then nothing, in turn.
void show_pay_step(Machine& m, int step) {
  if (step >= 2 && step <= 8 && step % 2 == 0)
    m.show_literal("");
  else
    show_win(m);
}

}  // namespace

void tick_bonus_win(Machine& m) {
  switch (m.bonus_win_step) {
    case 1:
    case 8:
    case 12: m.play(Cue::win); break;
    case 4: m.play(Cue::bonuswin); break;
    case kBonusSteps:
      m.tally.bonus(static_cast<int>(std::lround(m.bonus_amount / kTransfer)));
      m.win_value += m.bonus_amount;
      m.bonus_amount = 0;
      m.bonus_win_step = 1;
      m.disable(TimerId::bonus_win);
      show_bank_and_credits(m);
      m.enable(TimerId::wintobank);
      return;
    default: break;
  }
  show_bonus_step(m, m.bonus_win_step);
  ++m.bonus_win_step;
}

std::int64_t quiet_bonus_win(const Machine& m) {
  return m.bonus_win_step < kBonusSteps ? kBonusSteps - m.bonus_win_step : 0;
}

void pass_bonus_win(Machine& m, std::int64_t n) {
  const int first = m.bonus_win_step;
  m.bonus_win_step = static_cast<std::int16_t>(first + n);
  for (int step = m.bonus_win_step - 1; step >= first && step >= 1; --step)
    if (show_bonus_step(m, step)) break;
}

void tick_wintobank(Machine& m) {
  m.disable(SlotId::start);
  show_win(m);

  if (m.win_value <= 0.1f) {
    ++m.bank_pay_end_step;
    if (m.bank_pay_end_step == 1) m.play(Cue::win);
    if (m.bank_pay_end_step == kEndSteps) end_payment(m);
    return;
  }

  switch (m.bank_pay_step) {
    case 1:
      m.play(Cue::win);
      m.last_win = m.win_value;
      break;
    case kTransferStep: transfer_20p(m); break;
    default: break;
  }
  if (m.bank_pay_step >= 1 && m.bank_pay_step <= kPayFlashes) show_pay_step(m, m.bank_pay_step);
  if (++m.bank_pay_step == kTransferStep + 1) m.bank_pay_step = kTransferStep;
}

std::int64_t quiet_wintobank(const Machine& m) {
  if (m.slot(SlotId::start).enabled) return 0;
  std::int64_t n = 0;
  if (!(m.win_value <= 0.1f)) {
    if (m.bank_pay_step > kTransferStep) return 0;
    n = kTransferStep - m.bank_pay_step;  // the flashing steps before the first 20p
    // A tick moves 20p while more than 10p is left.
    float win = m.win_value;
    for (; !(win <= 0.1f); add_to(win, -kTransfer))
      if (++n > kMostCounted) return n - 1;
  }
  // The closing steps before the last.
  if (m.bank_pay_end_step >= kEndSteps - 1) return n;
  return n + kEndSteps - 1 - m.bank_pay_end_step;
}

void pass_wintobank(Machine& m, std::int64_t n) {
  if (!(m.win_value <= 0.1f) && m.bank_pay_step < kTransferStep) {
    const int first = m.bank_pay_step;
    const std::int64_t flashes = std::min<std::int64_t>(n, kTransferStep - first);
    if (first <= 1 && first + flashes > 1) m.last_win = m.win_value;
    m.bank_pay_step = static_cast<std::int16_t>(first + flashes);
    show_pay_step(m, m.bank_pay_step - 1);
    n -= flashes;
  }
  n = pass_transfers(m, n);
  if (n > 0) {
    m.bank_pay_end_step = static_cast<std::int16_t>(m.bank_pay_end_step + n);
    show_win(m);
  }
}

}  // namespace plindle
