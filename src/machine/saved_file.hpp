// The saved machine file game.dat: sixteen CR LF lines holding the books, the
// reel positions and the options from one run to the next.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "machine/start_up.hpp"

namespace plindle {

struct Machine;

// Reads the sixteen values in order into the machine's fields. Reading stops
// at the first value that cannot be read as its kind; the fields read before
// it keep their values. Bytes after the sixteenth value are ignored.
bool read_saved_values(std::string_view data, Machine& m);

// The sixteen lines as Exit writes them.
std::string saved_values(const Machine& m);

// A number as the file writes it: at most seven significant digits, no
// trailing zeros, no point for a whole value (125, 12.25, 2.4, -0.2).
std::string saved_number(float value);

// game.dat in a folder.
class SavedFile : public MachineFile {
 public:
  explicit SavedFile(std::filesystem::path folder) : folder_(std::move(folder)) {}
  std::filesystem::path path() const { return folder_ / "game.dat"; }

  bool read(Machine& m) override;
  // Writes a temporary file of its own beside game.dat, flushes it and
  // renames it over game.dat, so a failed write leaves the old file whole and
  // two saves at once do not meet. A missing folder is made.
  bool write(const Machine& m, std::string& error) override;

 private:
  std::filesystem::path folder_;
};

}  // namespace plindle
