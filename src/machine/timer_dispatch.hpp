// Which procedure each timer's tick runs.
#pragma once

#include <array>

#include "ground/machine.hpp"
#include "ground/timers.hpp"

namespace plindle {

struct Machine;
using TimerHandler = void (*)(Machine&);

TimerHandler timer_handler(TimerId id);
// Every timer's handler, in the order of the timer table.
extern const std::array<TimerHandler, kTimerCount> kTimerHandlers;

// Every timer's ticks that only animate, in the order of the timer table.
extern const std::array<QuietTicks, kTimerCount> kQuietTicks;

}  // namespace plindle
