// The cash ladder: dark while a win is found, the prize lamp flashing under a
// turning W I N N E R banner, then lit again as the win goes to the bonus or
// straight into the bank.
#include "payouts/cash_ladder.hpp"

#include <cmath>

#include "ground/machine.hpp"
#include "ground/shared.hpp"
#include "payouts/pay_table.hpp"

namespace plindle {

namespace {

constexpr int kLastFrame = 25;

// Frames 2 to 24 turn a bar at each end of the banner; any other frame shows it flat.
std::string_view banner_for(int step) {
  if (step >= 2 && step <= 24) {
    switch (step % 4) {
      case 2: return "    \\  W I N N E R  \\";
      case 3: return "    |  W I N N E R  |";
      case 0: return "    /  W I N N E R  /";
      default: break;
    }
  }
  return "    -  W I N N E R  -";
}

void flash_prize_lamp(Machine& m) {
  if (!m.pictures) return;
  for (int k = 1; k <= 11; ++k) {
    if (m.last_win != kLadderPrizes[static_cast<std::size_t>(k - 1)]) continue;
    SlotId lamp = cash_slot(k);
    m.show(lamp, m.shows(lamp, cash_light(k)) ? cash_dark(k) : cash_light(k));
    return;
  }
}

}  // namespace

int pence_of(float pounds) {
  double cents = std::round(std::fabs(static_cast<double>(pounds)) * 100.0);
  return static_cast<int>(std::fmod(cents, 100.0));
}

void darken_cash_ladder(Machine& m) {
  for (int k = 1; k <= 11; ++k) m.show(cash_slot(k), cash_dark(k));
}

void light_cash_ladder(Machine& m) {
  for (int k = 1; k <= 11; ++k) m.show(cash_slot(k), cash_light(k));
}

std::int64_t quiet_cash_win(const Machine& m) {
  if (m.slot(SlotId::start).enabled || m.held1 != Word::no || m.held2 != Word::no ||
      m.held3 != Word::no || m.anim_step > kLastFrame)
    return 0;
  return kLastFrame - m.anim_step;
}

void pass_cash_win(Machine& m, std::int64_t n) {
  m.anim_step = static_cast<std::int16_t>(m.anim_step + n);
  m.show_literal(banner_for(m.anim_step - 1));
}

void tick_cash_win(Machine& m) {
  m.disable(SlotId::start);
  m.held1 = m.held2 = m.held3 = Word::no;
  flash_prize_lamp(m);

  if (m.anim_step != kLastFrame) {
    m.show_literal(banner_for(m.anim_step));
    ++m.anim_step;
    return;
  }

  m.show_literal("");
  show_bank_and_credits(m);
  m.disable(TimerId::cash_win);
  light_cash_ladder(m);
  m.anim_step = 0;
  if (int pence = pence_of(m.win_value); pence != 0) {
    // The bonus rounds the win up to the next pound, 5p at a time.
    m.bonus_win_step = 1;
    m.bonus_pence = static_cast<float>(pence);
    while (m.bonus_pence < 100) {
      add_to(m.bonus_amount, 0.05);
      add_to(m.bonus_pence, 5);
    }
    m.enable(TimerId::bonus_win);
  } else {
    m.enable(TimerId::wintobank);
  }
}

}  // namespace plindle
