// What Qt says on the terminal. A player's launch prints nothing: Qt's notes
// that only say this machine has no sound device or runtime folder are
// summed up in one line, and everything comes through with --verbose.
#pragma once

#include <QString>
#include <functional>

namespace plindle {

class TerminalNotes {
 public:
  // `print` writes a line to the terminal (standard error by default).
  explicit TerminalNotes(bool verbose, std::function<void(const QString&)> print = {});

  // Installs this filter as Qt's message handler, for the program's life.
  void install();

  // One note of Qt, as its message handler receives it.
  void note(QtMsgType type, const char* category, const QString& text);

 private:
  bool verbose_;
  bool told_no_sound_ = false;
  std::function<void(const QString&)> print_;
};

}  // namespace plindle
