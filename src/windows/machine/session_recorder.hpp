// Sessions played in the window, written as scripts for the console: the same
// clicks at the same moments, with the same draws and answers, play the same
// session again to the same end in `plindle-cli script`.
#pragma once

#include <QString>
#include <cstdio>
#include <string>
#include <vector>

#include "machine/front_end.hpp"

namespace plindle {

class SessionRecorder {
 public:
  // Starts recording `m` into `path` (the script) and `path`.game.dat (the
  // machine file it starts from); false with `error` when they cannot be
  // written or the machine is not at rest (a game under way, the Statistics
  // window open).
  bool start(Machine& m, const QString& path, QString& error);
  // Writes what is left and closes the script; the machine is let go.
  void stop();
  ~SessionRecorder() { stop(); }

  bool recording() const { return out_ != nullptr; }
  const QString& path() const { return path_; }

  // An input the player made, as the console writes it (`click start`,
  // `click newgame`, `click stats.Picture1`, `click close`), about to reach
  // the machine at its time now.
  void input(const std::string& command);
  // The answer given to a question box during the input in hand.
  void answered(bool yes);

  // The companion file of a script: the machine file it starts from.
  static QString machine_file_of(const QString& script) { return script + ".game.dat"; }

 private:
  void write_block(Millis until);
  void line(const std::string& text);

  Machine* m_ = nullptr;
  std::FILE* out_ = nullptr;
  QString path_;
  // The draws made since the input in hand began (those before the first
  // input at the start), the input itself and its answers: written once the
  // next input comes, when the draws it led to are known.
  std::vector<double> draws_;
  std::string command_;
  std::vector<bool> answers_;
  Millis at_ = 0;  // when the last block's time ends
};

}  // namespace plindle
