// Signals that end the program, caught through a pipe to the event loop.
#include "windows/desktop/ending_signals.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <cerrno>

namespace plindle {

namespace {

// The pipe's writing end, for the handler: all it may do is write a byte.
volatile std::sig_atomic_t g_write_end = -1;

extern "C" void on_ending_signal(int signal) {
  const int saved = errno;
  const unsigned char byte = static_cast<unsigned char>(signal);
  if (g_write_end >= 0) (void)!::write(g_write_end, &byte, 1);
  errno = saved;
}

}  // namespace

EndingSignals::EndingSignals(QObject* parent) : QObject(parent) {
  if (::pipe2(pipe_, O_CLOEXEC | O_NONBLOCK) != 0) return;
  g_write_end = pipe_[1];
  notifier_ = new QSocketNotifier(pipe_[0], QSocketNotifier::Read, this);
  connect(notifier_, &QSocketNotifier::activated, this, [this] { take(); });
  struct sigaction action {};
  action.sa_handler = on_ending_signal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (std::size_t i = 0; i < kCaught.size(); ++i) sigaction(kCaught[i], &action, &former_[i]);
}

EndingSignals::~EndingSignals() {
  if (pipe_[1] < 0) return;
  for (std::size_t i = 0; i < kCaught.size(); ++i) sigaction(kCaught[i], &former_[i], nullptr);
  g_write_end = -1;
  delete notifier_;
  ::close(pipe_[0]);
  ::close(pipe_[1]);
}

void EndingSignals::take() {
  unsigned char byte = 0;
  while (::read(pipe_[0], &byte, 1) == 1) Q_EMIT ending(byte);
}

}  // namespace plindle
