// The field table, in record order.
#include "ground/fields.hpp"

#include <array>

namespace plindle {

namespace {
#define F(n)             \
  FieldInfo {            \
#n, &MachineState::n \
  }
const std::array kFields = {
    F(streak_line),
    F(led_colour),
    F(flashing_logo),
    F(streak_colour),
    F(repeat_kind),
    F(winstreak_step),
    F(streak_prize),
    F(pseudo_nudge_step),
    F(sound),
    F(nudge_mode),
    F(spin_in_step),
    F(bank_transfer_step),
    F(spin_in_due),
    F(repeat_timeout_step),
    F(repeat_answer),
    F(good_holds),
    F(bonus_win_step),
    F(bonus_pence),
    F(bonus_amount),
    F(repeat_phase),
    F(repeat_pressed),
    F(repeat_step),
    F(streak_square1),
    F(streak_square2),
    F(streak_square3),
    F(anim_step),
    F(nudges),
    F(reel1_pos),
    F(reel2_pos),
    F(reel3_pos),
    F(nudge_roll),
    F(line_symbol1),
    F(line_symbol2),
    F(line_symbol3),
    F(add_nudge_step),
    F(dont_hold_advice),
    F(hold_offer),
    F(held1),
    F(held2),
    F(held3),
    F(flash_step),
    F(bank_pay_step),
    F(bank_pay_end_step),
    F(reelspin_mode),
    F(streak_total),
    F(streak_pot),
    F(machine_take),
    F(last_win),
    F(credits),
    F(bank),
    F(win_value),
    F(actual_percent),
    F(money_in),
    F(money_out),
    F(cashbox),
    F(hopper),
    F(drift),
};
#undef F
}  // namespace

std::optional<FieldInfo> field_by_name(std::string_view name) {
  for (const auto& f : kFields)
    if (f.name == name) return f;
  return std::nullopt;
}

}  // namespace plindle
