// The handler of each timer's tick: the timers call into every subsystem.
#include "machine/timer_dispatch.hpp"

#include "ground/machine.hpp"
#include "holds_nudges/nudge_award.hpp"
#include "holds_nudges/nudging.hpp"
#include "machine/credits.hpp"
#include "machine/flashing.hpp"
#include "machine/game_cycle.hpp"
#include "payouts/cash_ladder.hpp"
#include "payouts/repeat_chance.hpp"
#include "payouts/statistics.hpp"
#include "payouts/win_to_bank.hpp"
#include "reels/spin.hpp"
#include "streak/line_animations.hpp"
#include "streak/streak_run.hpp"

namespace plindle {

namespace {

constexpr TimerHandler handler_of(TimerId id) {
  switch (id) {
    case TimerId::butflash: return tick_butflash;
    case TimerId::reelspin1: return tick_reelspin1;
    case TimerId::reelspin2: return tick_reelspin2;
    case TimerId::reelspin3: return tick_reelspin3;
    case TimerId::spinreel1: return tick_spinreel1;
    case TimerId::spinreel2: return tick_spinreel2;
    case TimerId::spinreel3: return tick_spinreel3;
    case TimerId::start_spin_in: return tick_start_spin_in;
    case TimerId::banktocredits: return tick_banktocredits;
    case TimerId::cash_win: return tick_cash_win;
    case TimerId::bonus_win: return tick_bonus_win;
    case TimerId::wintobank: return tick_wintobank;
    case TimerId::start_repeatchance: return tick_start_repeatchance;
    case TimerId::yes_no: return tick_yes_no;
    case TimerId::yes_no2: return tick_yes_no2;
    case TimerId::start_winstreak: return tick_start_winstreak;
    case TimerId::redstreak: return tick_redstreak;
    case TimerId::bluestreak: return tick_bluestreak;
    case TimerId::mixedstreak: return tick_mixedstreak;
    case TimerId::nudgetimer: return tick_nudgetimer;
    case TimerId::addnudges: return tick_addnudges;
    case TimerId::nudge_text: return tick_nudge_text;
    case TimerId::skill_nudges: return tick_skill_nudges;
    case TimerId::pseudo_nudges: return tick_pseudo_nudges;
    case TimerId::percentagetimer: return tick_percentagetimer;
    case TimerId::stats_Timer1: return tick_statistics_flash;
    case TimerId::kCount: break;
  }
  return nullptr;
}

}  // namespace

TimerHandler timer_handler(TimerId id) {
  return handler_of(id);
}

// The table the machine record ticks through, made from the handlers above.
constexpr std::array<TimerHandler, kTimerCount> kTimerHandlers = [] {
  std::array<TimerHandler, kTimerCount> table{};
  for (std::size_t i = 0; i < kTimerCount; ++i) table[i] = handler_of(static_cast<TimerId>(i));
  return table;
}();

namespace {

// The groups of timers that step one field, or read one another changes.
constexpr std::uint8_t kStepsAnimStep = 1;
constexpr std::uint8_t kStepsStreakLine = 2;
constexpr std::uint8_t kReadsTheWin = 3;  // the payment moves the win the bonus shows

template <int K>
std::int64_t quiet_reelspin_of(const Machine& m) {
  return quiet_reelspin(m, K);
}
template <int K>
void pass_reelspin_of(Machine& m, std::int64_t n) {
  pass_reelspin(m, K, n);
}

constexpr QuietTicks quiet_of(TimerId id) {
  switch (id) {
    case TimerId::reelspin1:
      return {quiet_reelspin_of<1>, pass_reelspin_of<1>, kStepsAnimStep, false};
    case TimerId::reelspin2:
      return {quiet_reelspin_of<2>, pass_reelspin_of<2>, kStepsAnimStep, false};
    case TimerId::reelspin3:
      return {quiet_reelspin_of<3>, pass_reelspin_of<3>, kStepsAnimStep, false};
    case TimerId::spinreel1:
    case TimerId::spinreel2:
    case TimerId::spinreel3: return {quiet_spinreel, pass_spinreel, kStepsAnimStep, false};
    case TimerId::start_spin_in: return {quiet_start_spin_in, pass_start_spin_in, 0, false};
    case TimerId::wintobank: return {quiet_wintobank, pass_wintobank, kReadsTheWin, true};
    case TimerId::bonus_win: return {quiet_bonus_win, pass_bonus_win, kReadsTheWin, true};
    case TimerId::cash_win: return {quiet_cash_win, pass_cash_win, kStepsAnimStep, true};
    case TimerId::start_repeatchance:
      return {quiet_start_repeatchance, pass_start_repeatchance, 0, true};
    case TimerId::yes_no2: return {quiet_yes_no2, pass_yes_no2, kStepsAnimStep, true};
    case TimerId::start_winstreak: return {quiet_start_winstreak, pass_start_winstreak, 0, true};
    case TimerId::redstreak:
    case TimerId::bluestreak:
    case TimerId::mixedstreak:
      return {quiet_streak_animation, pass_streak_animation, kStepsStreakLine, false};
    case TimerId::addnudges: return {quiet_addnudges, pass_addnudges, 0, false};
    case TimerId::banktocredits: return {quiet_banktocredits, pass_banktocredits, 0, true, true};
    // The lamps are stopped where nobody looks; the nudge lamps end nudging
    // at their first tick once the player has spent the nudges, and the
    // random-nudges lamps stop at the player's first press; the nudge texts
    // tick too seldom in the short while nudges are left to be worth it
    // (measured); the others decide at every tick.
    default: return {};
  }
}

}  // namespace

constexpr std::array<QuietTicks, kTimerCount> kQuietTicks = [] {
  std::array<QuietTicks, kTimerCount> table{};
  for (std::size_t i = 0; i < kTimerCount; ++i) table[i] = quiet_of(static_cast<TimerId>(i));
  return table;
}();

}  // namespace plindle
