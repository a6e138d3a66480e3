// The books kept on disk while the window plays: saved each time the machine
// comes back to rest, so that a session ended by anything but Exit (a signal,
// the end of the desktop session, the display going away) loses no game.
#pragma once

#include <string>

namespace plindle {

struct Machine;

class BooksKeeper {
 public:
  // Keeps the machine's books in its file (`m.file`); the file read at
  // start-up counts as saved.
  explicit BooksKeeper(Machine& m);

  // Whether the machine is at rest: no timer but the lamps' (and the
  // Statistics window's) runs, no nudge is left to spend and no input is in
  // hand. Only then do the books stand still; a game under way is never saved.
  static bool at_rest(const Machine& m);

  // After anything reached the machine (an input, a tick): saves when it is
  // at rest and what its file would hold has changed since the last save.
  // False when a save was made and failed, with `error` set.
  bool look(std::string& error);

  // The session ends other than through Exit or the close box: the books of
  // the last rest are what the file must hold. Saves if the machine rests
  // with books not yet saved; a game under way is left unsaved (the file
  // holds the game before it). True when the file holds the last rest.
  bool end_session(std::string& error);

  // Whether the last save made failed.
  bool failing() const { return failing_; }

 private:
  bool save(std::string text, std::string& error);

  Machine& m_;
  std::string saved_;  // what the file holds, as the machine would write it
  std::string tried_;  // what the last save tried to write
  bool failing_ = false;
};

}  // namespace plindle
