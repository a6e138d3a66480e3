// The ways a desktop ends a program other than its own Exit: a logout or
// shutdown (SIGTERM), a closed terminal (SIGHUP) and Ctrl+C (SIGINT). Each is
// turned into a Qt signal on the main thread, so that the program saves and
// ends in order instead of dying where it stands.
#pragma once

#include <QObject>
#include <array>
#include <csignal>

class QSocketNotifier;

namespace plindle {

class EndingSignals : public QObject {
  Q_OBJECT
 public:
  // Catches the signals from now on. One at a time in a program.
  explicit EndingSignals(QObject* parent = nullptr);
  // Gives the signals back the handling they had before.
  ~EndingSignals() override;

  static constexpr std::array<int, 3> kCaught = {SIGTERM, SIGHUP, SIGINT};

 Q_SIGNALS:
  // One of kCaught arrived (once for each that arrives).
  void ending(int signal);

 private:
  void take();

  int pipe_[2] = {-1, -1};
  QSocketNotifier* notifier_ = nullptr;
  std::array<struct sigaction, kCaught.size()> former_{};
};

}  // namespace plindle
