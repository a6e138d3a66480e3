// Exit: the machine file written and the program ended.
#pragma once

namespace plindle {

struct Machine;

// Game menu Exit, and the close box: saves the machine file (a failure is
// reported in a message box) and ends the program.
void exit_game(Machine& m);

}  // namespace plindle
