// The saved machine file as the machine uses it: read at start-up, written at Exit.
#pragma once

#include <string>

namespace plindle {

struct Machine;

// The saved machine file as the machine uses it.
class MachineFile {
 public:
  virtual ~MachineFile() = default;
  // Reads the file into the machine's fields; false when it is missing or a
  // value cannot be read (the fields read before it are kept).
  virtual bool read(Machine& m) = 0;
  // Writes the machine's fields; false with a description of the error.
  virtual bool write(const Machine& m, std::string& error) = 0;
};

}  // namespace plindle
