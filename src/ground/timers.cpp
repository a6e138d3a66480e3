// Timer look-ups by name.
#include "ground/timers.hpp"

namespace plindle {

std::optional<TimerId> timer_by_name(std::string_view name) {
  // Both names stand for stats_Timer1 and are checked before the table, whose names must otherwise
  // match exactly.
  if (name == "Timer1" || name == "stats.Timer1") return TimerId::stats_Timer1;
  for (std::size_t i = 0; i < kTimerCount; ++i)
    if (kTimerTable[i].name == name) return static_cast<TimerId>(i);
  return std::nullopt;
}

// Copied in table order, so a[i] is the interval of the timer numbered i.
std::array<Millis, kTimerCount> timer_intervals() {
  std::array<Millis, kTimerCount> a{};
  for (std::size_t i = 0; i < kTimerCount; ++i) a[i] = kTimerTable[i].interval;
  return a;
}

}  // namespace plindle
