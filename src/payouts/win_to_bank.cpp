// The bonus win rounds a pence win up to the next pound; the payment then
// moves the win into the bank 20p a tick, from the Drift or the Streak Pot.
#include "payouts/win_to_bank.hpp"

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

void transfer_20p(Machine& m) {
  m.play(Cue::win2bank);
  add_to(m.win_value, -kTransfer);
  const bool from_drift = m.drift > 0.25f || m.streak_pot <= 0;
  add_to(from_drift ? m.drift : m.streak_pot, -kTransfer);
  if (m.flashing_logo == Word::yes)
    m.show(SlotId::toplogo, m.shows(SlotId::toplogo, Image::title2) ? Image::title : Image::title2);
  add_to(m.bank, kTransfer);
  add_to(m.hopper, -kTransfer);
  add_to(m.money_out, kTransfer);
  m.tally.paid_20p(from_drift);
  update_actual_percent(m);

  m.show_form(DisplayForm::payment, m.bank, m.win_value, m.credits);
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

void tick_bonus_win(Machine& m) {
  switch (m.bonus_win_step) {
    case 1:
      m.play(Cue::win);
      m.show_form(DisplayForm::won, m.win_value);
      break;
    case 4:
      m.show_literal("     * BONUS WIN *");
      m.play(Cue::bonuswin);
      break;
    case 8:
      m.show_form(DisplayForm::bonus, m.bonus_amount);
      m.play(Cue::win);
      break;
    case 12:
      m.play(Cue::win);
      m.show_form(DisplayForm::bonus_sum, m.win_value, m.bonus_amount,
                  m.win_value + m.bonus_amount);
      break;
    case 16:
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
  ++m.bonus_win_step;
}

void tick_wintobank(Machine& m) {
  m.disable(SlotId::start);
  show_win(m);

  if (m.win_value <= 0.1f) {
    ++m.bank_pay_end_step;
    if (m.bank_pay_end_step == 1) m.play(Cue::win);
    if (m.bank_pay_end_step == 10) end_payment(m);
    return;
  }

  switch (m.bank_pay_step) {
    case 1:
      show_win(m);
      m.play(Cue::win);
      m.last_win = m.win_value;
      break;
    case 3:
    case 5:
    case 7:
    case 9: show_win(m); break;
    case 10: transfer_20p(m); break;
    case 2:
    case 4:
    case 6:
    case 8: m.show_literal(""); break;
    default: break;
  }
  if (++m.bank_pay_step == 11) m.bank_pay_step = 10;
}

}  // namespace plindle
