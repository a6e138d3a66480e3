// The clock that drives the machine in real time.
#pragma once

#include <QElapsedTimer>
#include <QTimer>
#include <functional>

namespace plindle {

struct Machine;

// The engine's clock follows the monotonic clock from start() on, one
// precise timer armed for the next due tick. Until then (screenshots,
// tests) time moves only when the caller moves it.
class WindowClock {
 public:
  // `may_tick` says whether the machine still takes ticks (not after its
  // session ended); `exact` whether every tick due is run, in order however
  // late (a recorded session, which the console must play the same), else a
  // late timer ticks once and goes on from now; `ticked` follows each tick.
  WindowClock(Machine& m, std::function<bool()> may_tick, std::function<bool()> exact,
              std::function<void()> ticked);

  void start();
  // The timer armed for the machine's next due tick (none when it has none).
  void arm();
  void stop() { timer_.stop(); }
  // Brings the engine's clock up to real time before an input, so what the
  // input enables counts its interval from now.
  void catch_up();

 private:
  void on_timer();
  void keep_time();

  Machine& m_;
  std::function<bool()> may_tick_, exact_;
  std::function<void()> ticked_;
  QTimer timer_;
  QElapsedTimer clock_;
  bool real_time_ = false;
};

}  // namespace plindle
