// The saved machine file game.dat: sixteen CR LF lines holding the books, the
// reel positions and the options from one run to the next.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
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

// The system calls the file makes, one at a time: the seam through which
// tests fail any one step of a read or a save. Each returns what the system
// call returns and sets errno as it does.
class FileCalls {
 public:
  virtual ~FileCalls() = default;
  virtual int open_for_reading(const char* path);  // open, never waiting on a pipe
  virtual int create(char* name_template);         // mkostemp
  virtual int set_mode(int fd);                    // fchmod 0644
  virtual long write(int fd, const char* data, std::size_t size);
  virtual int sync(int fd);  // fsync
  virtual int close(int fd);
  virtual int link(const char* from, const char* to);
  virtual int rename(const char* from, const char* to);
};

// The system's own calls.
FileCalls& system_file_calls();

// game.dat in a folder.
class SavedFile : public MachineFile {
 public:
  explicit SavedFile(std::filesystem::path folder, FileCalls& calls = system_file_calls())
      : folder_(std::move(folder)), calls_(calls) {}
  std::filesystem::path path() const { return folder_ / "game.dat"; }

  // Reads game.dat when it is a regular file; anything else there (a folder,
  // a pipe, a device) reads as no file. A file that exists but does not read
  // whole is noted, so that the save keeps it.
  bool read(Machine& m) override;
  // Writes a temporary file of its own beside game.dat, flushes it and
  // renames it over game.dat, so a failed write leaves the old file whole and
  // two saves at once do not meet. A missing folder is made. A game.dat that
  // did not read whole at start-up is kept beside first, as
  // game.dat.unreadable (or .unreadable.1, .2, ... never over an earlier one),
  // with a note on standard error; if it cannot be kept it is not replaced.
  bool write(const Machine& m, std::string& error) override;

  // Where the last save kept an unreadable game.dat; empty when it kept none.
  const std::filesystem::path& kept() const { return kept_; }

 private:
  bool keep_unreadable(std::string& error);

  std::filesystem::path folder_;
  FileCalls& calls_;
  // The game.dat met at start-up that did not read whole, by its device and
  // inode, so that only that file is kept and not one saved since.
  struct Unreadable {
    unsigned long long device, inode;
  };
  std::optional<Unreadable> unreadable_;
  std::filesystem::path kept_;
};

}  // namespace plindle
