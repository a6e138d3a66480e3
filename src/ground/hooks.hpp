// What a front end gives the machine: sound, message boxes, the windows it
// opens and the machine file. The machine calls these and never draws,
// plays or opens anything itself; each front end (the window, the console,
// the simulator, the tests) brings its own.
#pragma once

#include <string>
#include <string_view>

namespace plindle {

struct Machine;
enum class Cue : unsigned char;

class CueSink {
 public:
  virtual ~CueSink() = default;
  // Plays a cue at once, cutting off the one playing. Never fails.
  virtual void play(Cue cue) = 0;
};

class Dialogs {
 public:
  virtual ~Dialogs() = default;
  // A warning with an exclamation icon and one OK button.
  virtual void warning(std::string_view text) = 0;
  // A question with Yes and No; true for Yes.
  virtual bool question(std::string_view text, std::string_view title) = 0;
  // A plain message with an OK button.
  virtual void message(std::string_view text) = 0;
};

// What the front end provides beyond sound and message boxes.
class Shell {
 public:
  virtual ~Shell() = default;
  virtual void open_help() {}
  virtual void open_about() {}
  virtual void open_statistics() {}
  virtual void close_statistics() {}
  // Exit or the close box: the program ends after the current event.
  virtual void end_program() {}
};

// The saved machine file as the machine uses it: read at start-up, written at Exit.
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
