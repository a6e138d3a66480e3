// The saved machine file game.dat: sixteen CR LF lines holding the books, the
// reel positions and the options from one run to the next.
#pragma once

#include <sys/stat.h>

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "machine/start_up.hpp"
#include "platform/file_save.hpp"

namespace plindle {

struct Machine;
class FolderLock;

// Reads the sixteen values in order into the machine's fields. Reading stops
// at the first value that cannot be read as its kind; the fields read before
// it keep their values. Bytes after the sixteenth value are ignored.
bool read_saved_values(std::string_view data, Machine& m);

// The sixteen lines as Exit writes them.
std::string saved_values(const Machine& m);

// The sixteen lines of a machine file written out from values given as text
// (a value may be anything, even what does not read, to make a damaged
// file), for tests and tools that need a file of given books. A value not
// given is the books of a Reset and a machine as delivered; a word is written
// in double quotes.
struct MachineFileLines {
  std::string money_in = "100", money_out = "80", last_win = "0", hopper = "125", cashbox = "0",
              streak_pot = "0", drift = "0", take = "0";
  std::string reel1 = "1", reel2 = "1", reel3 = "1", speed = "1";
  std::string sound = "off", flashing_logo = "no";
  std::string colour = "1";
  std::string text() const;
};

// A number as the file writes it: the shortest form with at most seven
// significant digits that reads back as the same value, else eight or nine
// (1000000.25); no trailing zeros, no point for a whole value (125, 12.25,
// 2.4, -0.2). Every value reads back exactly, so a restart never moves the books.
std::string saved_number(float value);

// A decimal (std::from_chars' general form: no leading '+' or space) as the
// nearest single-precision value, the way the file's numbers are read:
// subnormals are kept and smaller values read as zero. Nothing when it is
// not a finite decimal or would round to infinity (|v| >= 2^128 - 2^103).
std::optional<float> nearest_single(std::string_view decimal);

// The largest game.dat there is reason to read. A larger file is not cut to
// this: it is unreadable.
constexpr std::size_t kMaxMachineFileBytes = std::size_t{1} << 20;

// What stands at a game.dat path, read whole: the one reader of the window,
// the console and the simulator.
struct FileBytes {
  enum class Found {
    missing,     // nothing there (or a link to nothing): a new machine
    file,        // a regular file, read whole into `data`
    not_a_file,  // a folder, a pipe, a device, a loop of links: no books
    unreadable   // a file that could not be read whole: it may hold books
  };
  Found found = Found::missing;
  std::string data;
  std::string error;  // not_a_file, unreadable: why, as the system says it
  // The file itself (links followed), by device and inode, when known.
  bool has_id = false;
  unsigned long long device = 0, inode = 0;
};
FileBytes read_machine_file(const std::filesystem::path& file,
                            FileCalls& calls = system_file_calls());

// game.dat in a folder.
class SavedFile : public MachineFile {
 public:
  explicit SavedFile(std::filesystem::path folder, FileCalls& calls = system_file_calls())
      : folder_(std::move(folder)), calls_(calls) {}
  std::filesystem::path path() const { return folder_ / "game.dat"; }

  // Reads game.dat when it is a regular file; anything else there (a folder,
  // a pipe, a device) reads as no file. A file that exists but does not read
  // whole (a bad value, a read error, larger than kMaxMachineFileBytes) is
  // noted, so that the save keeps it.
  bool read(Machine& m) override;
  // Writes a temporary file of its own beside game.dat, flushes it and
  // renames it over game.dat, so a failed write leaves the old file whole and
  // two saves at once do not meet. A missing folder is made. A game.dat that
  // is a link to a file (or to nothing yet) is saved through: the file it
  // points to is replaced and the link stays. The file keeps its permission
  // bits, and when root saves, its owner (a new file in a folder of another
  // user's gets the folder's); a read-only game.dat is not replaced but is a
  // failed save. A game.dat that did not read whole at start-up is kept
  // beside first, as game.dat.unreadable (or .unreadable.1, .2, ... never
  // over an earlier one), with a note on standard error; if it cannot be
  // kept it is not replaced.
  bool write(const Machine& m, std::string& error) override;
  // True once a write has failed: the program that saved ends with status 1.
  bool write_failed() const { return write_failed_; }

  // The lock this program holds on the folder (none: the folder is not
  // checked). Once the folder's path no longer names the folder the lock
  // holds (it was removed, renamed or replaced while the machine ran), a
  // save leaves game.dat there alone, since it is another machine's or none:
  // the books go into a file of their own beside it (kUnsavedPrefix and six
  // characters, the same file for every later save of the run) and the save
  // fails, its error naming that file. The lock must outlive the saves.
  void held_by(const FolderLock* lock) { lock_ = lock; }
  // Where the books were kept when the folder was no longer this program's;
  // empty when they never were.
  const std::filesystem::path& unsaved() const { return unsaved_; }
  static constexpr const char* kUnsavedPrefix = "game.dat.unsaved.";

  // A folder without game.dat gets a copy of `factory` (a machine file as
  // delivered: its books and options), so that the first start finds a machine
  // set up. Anything already at game.dat is left alone. True when a copy was
  // made; false with `error` set when the factory file cannot be read whole
  // or the copy cannot be saved, and with `error` empty when nothing was needed.
  bool set_up_from(const std::filesystem::path& factory, std::string& error);

  // Removes the temporary files of saves that were cut short (a program
  // killed before its rename) from the folder. Only for the program that
  // holds the folder's lock: another one's save may be under way.
  void remove_leftover_saves() const;
  // The prefix of a save's temporary file, before six characters of its own.
  static constexpr const char* kTemporaryPrefix = "game.dat.saving.";

  // Where the last save kept an unreadable game.dat; empty when it kept none.
  const std::filesystem::path& kept() const { return kept_; }
  // Keeps a game.dat that did not read whole at start-up beside it now, as
  // the first save would, so that the player can be told at once (kept()
  // names it). True when there was nothing to keep or it is kept.
  bool keep_unreadable_now(std::string& error);

 private:
  using Owner = FileOwner;
  bool save(const Machine& m, std::string& error);
  bool write_new(std::string& name, const std::string& text, unsigned mode,
                 std::optional<Owner> owner, std::string& error) {
    return write_new_file(calls_, name, text, mode, owner, error);
  }
  bool keep_unsaved(const std::string& text, std::string& error);
  bool keep_unreadable(const std::filesystem::path& file, std::string& error);
  std::filesystem::path save_target() const;

  std::filesystem::path folder_;
  FileCalls& calls_;
  // The game.dat met at start-up that did not read whole, by its device and
  // inode, so that only that file is kept and not one saved since.
  struct Unreadable {
    unsigned long long device, inode;
  };
  std::optional<Unreadable> unreadable_;
  std::filesystem::path kept_, unsaved_;
  const FolderLock* lock_ = nullptr;
  bool write_failed_ = false;
};

}  // namespace plindle
