// Start-up: the load steps of the machine window.
#pragma once

namespace plindle {

struct Machine;

// Reads the saved machine file into the machine's fields; false when the file
// is missing or a value cannot be read (the fields read before it are kept).
class SavedFileSource {
 public:
  virtual ~SavedFileSource() = default;
  virtual bool read(Machine& m) = 0;
};

// The machine window's load steps, in order: images, start-up values, the
// saved file, then the options it holds and the bank/credits line. Without a
// file (or with a bad one) the option steps are skipped.
void machine_window_load(Machine& m, SavedFileSource* file);

}  // namespace plindle
