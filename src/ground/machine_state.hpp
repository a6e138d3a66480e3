// The machine state: one record holding every field of the machine.
#pragma once

#include <cstdint>

#include "ground/words.hpp"

namespace plindle {

// Money moves as the machine's arithmetic does it: the amount is a double, the
// sum is worked out in double and stored back in single precision.
inline void add_to(float& total, double amount) {
  total = static_cast<float>(static_cast<double>(total) + amount);
}

// Fields in record order. When the machine window is created every number is
// 0 and every word unset; start-up then sets the values it owns and reads the
// saved ones. Money is in pounds, single precision; counters are 16-bit.
struct MachineState {
  // Fields of the machine window.
  std::int16_t streak_line = 0;      // streak animation frame: 0 none, 1..49, 50 blank
  std::int16_t led_colour = 0;       // display colour option 1..6
  Word flashing_logo = Word::unset;  // "yes": the top logo flashes while a win is paid
  Word streak_colour = Word::unset;  // red, blue, mixed or ""
  Word repeat_kind = Word::unset;    // jackpot, winstreak or ""
  std::int16_t winstreak_step = 0;
  std::int16_t streak_prize = 0;
  std::int16_t pseudo_nudge_step = 0;
  Word sound = Word::unset;  // "on": cues play
  std::int16_t nudge_mode = 0;
  std::int16_t spin_in_step = 0;
  std::int16_t bank_transfer_step = 0;
  Word spin_in_due = Word::unset;  // "true": the next Start runs the I LIKE IT spin-in
  std::int16_t repeat_timeout_step = 0;
  Word repeat_answer = Word::unset;
  std::int16_t good_holds = 0;
  std::int16_t bonus_win_step = 0;
  float bonus_pence = 0;
  float bonus_amount = 0;
  std::int16_t repeat_phase = 0;
  Word repeat_pressed = Word::unset;
  std::int16_t repeat_step = 0;
  Word streak_square1 = Word::unset;
  Word streak_square2 = Word::unset;
  Word streak_square3 = Word::unset;
  std::int16_t anim_step = 0;  // shared by the reel spins, cash win and repeat
  std::int16_t nudges = 0;
  std::int16_t reel1_pos = 0;
  std::int16_t reel2_pos = 0;
  std::int16_t reel3_pos = 0;
  std::int16_t nudge_roll = 0;
  Word line_symbol1 = Word::unset;
  Word line_symbol2 = Word::unset;
  Word line_symbol3 = Word::unset;
  std::int16_t add_nudge_step = 0;
  Word dont_hold_advice = Word::unset;
  Word hold_offer = Word::unset;
  Word held1 = Word::unset;
  Word held2 = Word::unset;
  Word held3 = Word::unset;
  std::int16_t flash_step = 0;
  std::int16_t bank_pay_step = 0;
  std::int16_t bank_pay_end_step = 0;
  std::int16_t reelspin_mode = 0;  // 1 Fast, 2 Slow, 3 Random

  // Global totals of the machine.
  float streak_total = 0;
  float streak_pot = 0;
  float machine_take = 0;
  float last_win = 0;
  float credits = 0;
  float bank = 0;
  float win_value = 0;
  float actual_percent = 0;
  float money_in = 0;
  float money_out = 0;
  float cashbox = 0;
  float hopper = 0;
  float drift = 0;

  // Per-reel access (k = 1..3) for procedures written once for all three reels.
  std::int16_t& reel_pos(int k) { return k == 1 ? reel1_pos : k == 2 ? reel2_pos : reel3_pos; }
  Word& line_symbol(int k) { return k == 1 ? line_symbol1 : k == 2 ? line_symbol2 : line_symbol3; }
  Word& streak_square(int k) {
    return k == 1 ? streak_square1 : k == 2 ? streak_square2 : streak_square3;
  }
  Word& held(int k) { return k == 1 ? held1 : k == 2 ? held2 : held3; }
  std::int16_t reel_pos(int k) const { return const_cast<MachineState*>(this)->reel_pos(k); }
  Word line_symbol(int k) const { return const_cast<MachineState*>(this)->line_symbol(k); }
  Word streak_square(int k) const { return const_cast<MachineState*>(this)->streak_square(k); }
  Word held(int k) const { return const_cast<MachineState*>(this)->held(k); }
};

}  // namespace plindle
