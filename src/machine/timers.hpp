// The machine's periodic timers: names, intervals and handlers, as one table.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/scheduler.hpp"

namespace plindle {

struct Machine;

// clang-format off
// Table order is also the order in which timers due at the same moment tick.
#define PLINDLE_TIMERS(X) \
  X(butflash, 150) \
  X(reelspin1, 50) X(reelspin2, 50) X(reelspin3, 50) \
  X(spinreel1, 50) X(spinreel2, 50) X(spinreel3, 50) \
  X(start_spin_in, 100) X(banktocredits, 100) X(wintobank, 80) X(bonus_win, 250) \
  X(cash_win, 55) X(start_repeatchance, 50) X(yes_no, 100) X(yes_no2, 100) \
  X(start_winstreak, 120) X(redstreak, 100) X(bluestreak, 100) X(mixedstreak, 100) \
  X(nudgetimer, 150) X(addnudges, 350) X(nudge_text, 400) X(skill_nudges, 200) \
  X(pseudo_nudges, 100) \
  /* the Statistics window's own timers */ \
  X(percentagetimer, 500) X(stats_Timer1, 200)
// clang-format on

enum class TimerId : std::uint8_t {
#define PLINDLE_ENUM(n, ms) n,
  PLINDLE_TIMERS(PLINDLE_ENUM)
#undef PLINDLE_ENUM
      kCount
};
constexpr std::size_t kTimerCount = static_cast<std::size_t>(TimerId::kCount);

using TimerHandler = void (*)(Machine&);

struct TimerInfo {
  std::string_view name;
  Millis interval;
  TimerHandler handler;
};

const TimerInfo& timer_info(TimerId id);
std::optional<TimerId> timer_by_name(std::string_view name);
std::array<Millis, kTimerCount> timer_intervals();

// The Statistics window's timers, which run while it is open and are not part of play.
constexpr bool is_statistics_timer(TimerId id) {
  return id == TimerId::percentagetimer || id == TimerId::stats_Timer1;
}

}  // namespace plindle
