// The machine's real-time clock.
#include "windows/machine/window_clock.hpp"

#include <algorithm>

#include "ground/machine.hpp"

namespace plindle {

WindowClock::WindowClock(Machine& m, std::function<bool()> may_tick, std::function<bool()> exact,
                         std::function<void()> ticked)
    : m_(m), may_tick_(std::move(may_tick)), exact_(std::move(exact)), ticked_(std::move(ticked)) {
  timer_.setSingleShot(true);
  timer_.setTimerType(Qt::PreciseTimer);
  QObject::connect(&timer_, &QTimer::timeout, [this] { on_timer(); });
}

void WindowClock::start() {
  clock_.start();
  // The engine's clock has stood at its start-up time until now.
  m_.scheduler.set_now(0);
  real_time_ = true;
  arm();
}

void WindowClock::arm() {
  if (!real_time_ || m_.ended || !may_tick_()) return;
  Millis due = m_.next_due();
  if (due == Scheduler<kTimerCount>::kNever) {
    timer_.stop();
    return;
  }
  Millis wait = due - clock_.elapsed();
  timer_.start(static_cast<int>(std::clamp<Millis>(wait, 0, 60000)));
}

void WindowClock::catch_up() {
  if (real_time_ && !m_.in_event()) keep_time();
}

void WindowClock::keep_time() {
  if (exact_())
    m_.advance_to(clock_.elapsed());
  else
    m_.pump_realtime(clock_.elapsed());
}

void WindowClock::on_timer() {
  if (!may_tick_()) return;
  // Inside a click or tick (a message box's own event loop) the ticks wait
  // for it to end; the input that opened the box re-arms the timer.
  if (m_.in_event()) return;
  keep_time();
  ticked_();
  arm();
}

}  // namespace plindle
