// The lamps of the buttons: Start, Streak, the hold lamps and Cancel.
#pragma once

namespace plindle {

struct Machine;

void tick_butflash(Machine& m);

}  // namespace plindle
