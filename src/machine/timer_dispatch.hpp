// Which procedure each timer's tick runs.
#pragma once

#include "ground/timers.hpp"

namespace plindle {

struct Machine;
using TimerHandler = void (*)(Machine&);

TimerHandler timer_handler(TimerId id);

}  // namespace plindle
