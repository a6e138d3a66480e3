// Exit and the close box.
#include "machine/exit.hpp"

#include "ground/machine.hpp"

namespace plindle {

void exit_game(Machine& m) {
  if (m.ended) return;
  std::string error;
  if (m.file && !m.file->write(m, error)) m.tell("The machine could not be saved: " + error);
  m.ended = true;
  if (m.shell) m.shell->end_program();
}

}  // namespace plindle
