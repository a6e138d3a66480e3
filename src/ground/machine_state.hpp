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

// The fields in record order, each with its kind: whole (a 16-bit counter),
// decimal (single precision, money in pounds) or word. When the machine window
// is created every number is 0 and every word unset; start-up then sets the
// values it owns and reads the saved ones. The record, the console's field
// table and its list of names are all made from this one list.
// clang-format off
#define PLINDLE_FIELDS(X) \
  /* Fields of the machine window */                                           \
  X(whole, streak_line) /* streak animation frame: 0 none, 1..49, 50 blank */  \
  X(whole, led_colour) /* display colour option 1..6 */                        \
  X(word, flashing_logo) /* "yes": the top logo flashes while a win is paid */ \
  X(word, streak_colour) /* red, blue, mixed or "" */                          \
  X(word, repeat_kind) /* jackpot, winstreak or "" */                          \
  X(whole, winstreak_step)                                                     \
  X(whole, streak_prize)                                                       \
  X(whole, pseudo_nudge_step)                                                  \
  X(word, sound) /* "on": cues play */                                         \
  X(whole, nudge_mode)                                                         \
  X(whole, spin_in_step)                                                       \
  X(whole, bank_transfer_step)                                                 \
  X(word, spin_in_due) /* "true": the next Start runs the I LIKE IT spin-in */ \
  X(whole, repeat_timeout_step)                                                \
  X(word, repeat_answer)                                                       \
  X(whole, good_holds)                                                         \
  X(whole, bonus_win_step)                                                     \
  X(decimal, bonus_pence)                                                      \
  X(decimal, bonus_amount)                                                     \
  X(whole, repeat_phase)                                                       \
  X(word, repeat_pressed)                                                      \
  X(whole, repeat_step)                                                        \
  X(word, streak_square1)                                                      \
  X(word, streak_square2)                                                      \
  X(word, streak_square3)                                                      \
  X(whole, anim_step) /* shared by the reel spins, cash win and repeat */      \
  X(whole, nudges)                                                             \
  X(whole, reel1_pos)                                                          \
  X(whole, reel2_pos)                                                          \
  X(whole, reel3_pos)                                                          \
  X(whole, nudge_roll)                                                         \
  X(word, line_symbol1)                                                        \
  X(word, line_symbol2)                                                        \
  X(word, line_symbol3)                                                        \
  X(whole, add_nudge_step)                                                     \
  X(word, dont_hold_advice)                                                    \
  X(word, hold_offer)                                                          \
  X(word, held1)                                                               \
  X(word, held2)                                                               \
  X(word, held3)                                                               \
  X(whole, flash_step)                                                         \
  X(whole, bank_pay_step)                                                      \
  X(whole, bank_pay_end_step)                                                  \
  X(whole, reelspin_mode) /* 1 Fast, 2 Slow, 3 Random */                       \
  /* Global totals of the machine */                                           \
  X(decimal, streak_total)                                                     \
  X(decimal, streak_pot)                                                       \
  X(decimal, machine_take)                                                     \
  X(decimal, last_win)                                                         \
  X(decimal, credits)                                                          \
  X(decimal, bank)                                                             \
  X(decimal, win_value)                                                        \
  X(decimal, actual_percent)                                                   \
  X(decimal, money_in)                                                         \
  X(decimal, money_out)                                                        \
  X(decimal, cashbox)                                                          \
  X(decimal, hopper)                                                           \
  X(decimal, drift)
// clang-format on

// The type of each kind of field.
#define PLINDLE_FIELD_TYPE_whole std::int16_t
#define PLINDLE_FIELD_TYPE_decimal float
#define PLINDLE_FIELD_TYPE_word Word

struct MachineState {
#define PLINDLE_MEMBER(kind, name) PLINDLE_FIELD_TYPE_##kind name{};
  PLINDLE_FIELDS(PLINDLE_MEMBER)
#undef PLINDLE_MEMBER

  // Per-reel access (k = 1..3) for procedures written once for all three reels.
  std::int16_t& reel_pos(int k) {
    return k == 1 ? reel1_pos : k == 2 ? reel2_pos : reel3_pos;
  }
  Word& line_symbol(int k) {
    return k == 1 ? line_symbol1 : k == 2 ? line_symbol2 : line_symbol3;
  }
  Word& streak_square(int k) {
    return k == 1 ? streak_square1 : k == 2 ? streak_square2 : streak_square3;
  }
  Word& held(int k) {
    return k == 1 ? held1 : k == 2 ? held2 : held3;
  }
  std::int16_t reel_pos(int k) const {
    return const_cast<MachineState*>(this)->reel_pos(k);
  }
  Word line_symbol(int k) const {
    return const_cast<MachineState*>(this)->line_symbol(k);
  }
  Word streak_square(int k) const {
    return const_cast<MachineState*>(this)->streak_square(k);
  }
  Word held(int k) const {
    return const_cast<MachineState*>(this)->held(k);
  }
};

}  // namespace plindle
