// Button flashing.
#include "machine/flashing.hpp"

#include "machine/machine.hpp"

namespace plindle {

void tick_butflash(Machine&) {}

}  // namespace plindle
