// The one clock of the machine: periodic timers ticking in real or virtual time.
#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <optional>

namespace plindle {

using Millis = std::int64_t;

// Timers are numbered 0..N-1 by their owner; the scheduler knows only their
// intervals, enabled flags and next due times. It never calls anything: the
// owner asks for the next due timer and runs its handler, so the queue stays
// plain data.
//
// Order: due timers tick in time order; timers due at the same moment tick in
// the order of their numbers (the owner's table order).
//
// Deferred ticks: an owner that knows a timer's next ticks would change
// nothing that matters may defer them (defer). The timer's next tick is then
// the first after them; the deferred ones keep their places in time, each
// `interval` apart before it, and the owner passes them (pass) whenever
// something else is about to happen after one of them.
template <std::size_t N>
class Scheduler {
 public:
  static constexpr Millis kNever = INT64_MAX;

  static_assert(N <= 64, "one bit a timer");

  explicit constexpr Scheduler(const std::array<Millis, N>& intervals) : interval_(intervals) {
    due_.fill(kNever);
  }

  Millis now() const { return now_; }
  Millis interval(std::size_t id) const { return interval_[id]; }
  bool enabled(std::size_t id) const { return running_ >> id & 1; }
  // When the timer's next tick that is not deferred falls due.
  Millis due(std::size_t id) const { return due_[id]; }
  // One bit per enabled timer.
  std::uint64_t running_mask() const { return running_; }

  // --- Deferred ticks ---
  // One bit per timer with deferred ticks.
  std::uint64_t deferred_mask() const { return deferred_; }
  std::int64_t deferred(std::size_t id) const { return deferred_count_[id]; }
  // When the timer's next tick falls due, deferred or not.
  Millis next_tick(std::size_t id) const { return due_[id] - deferred_count_[id] * interval_[id]; }
  // Defers the next n ticks of a running timer (0: none), in place of those
  // deferred before.
  void defer(std::size_t id, std::int64_t n) {
    const std::int64_t before = deferred_count_[id];
    if (n == before) return;
    due_[id] += (n - before) * interval_[id];
    deferred_count_[id] = n;
    const std::uint64_t bit = std::uint64_t{1} << id;
    deferred_ = n > 0 ? deferred_ | bit : deferred_ & ~bit;
  }
  // How many of the timer's deferred ticks come before the tick of timer
  // `other` at time t (the same moment: lower numbers first).
  std::int64_t deferred_before(std::size_t id, Millis t, std::size_t other) const {
    const Millis last = id < other ? t : t - 1;
    if (due_[id] - interval_[id] <= last) return deferred_count_[id];  // all of them
    const Millis first = next_tick(id);
    if (last < first) return 0;
    const std::int64_t n = (last - first) / interval_[id] + 1;
    return n < deferred_count_[id] ? n : deferred_count_[id];
  }
  // The timer whose deferred tick comes first (lower numbers first at the
  // same moment), N when none is deferred.
  std::size_t first_deferred() const {
    std::size_t first = N;
    for (std::uint64_t bits = deferred_; bits; bits &= bits - 1) {
      auto i = static_cast<std::size_t>(std::countr_zero(bits));
      if (first == N || next_tick(i) < next_tick(first)) first = i;
    }
    return first;
  }
  // The timer's next n deferred ticks have been passed (the clock is the
  // owner's to move: the tick that follows them moves it anyway).
  void pass(std::size_t id, std::int64_t n) {
    if ((deferred_count_[id] -= n) == 0) deferred_ &= ~(std::uint64_t{1} << id);
  }
  // When the next tick falls due; kNever when no timer runs.
  Millis next_due_time() const {
    Millis best = kNever;
    for (std::uint64_t bits = running_; bits; bits &= bits - 1) {
      auto i = static_cast<std::size_t>(std::countr_zero(bits));
      if (due_[i] < best) best = due_[i];
    }
    return best;
  }

  // Enabling a stopped timer schedules its first tick one interval from now;
  // enabling a running one changes nothing.
  void enable(std::size_t id) {
    if (due_[id] == kNever) {
      due_[id] = now_ + interval_[id];
      running_ |= std::uint64_t{1} << id;
    }
  }
  void disable(std::size_t id) {
    due_[id] = kNever;
    running_ &= ~(std::uint64_t{1} << id);
    deferred_count_[id] = 0;
    deferred_ &= ~(std::uint64_t{1} << id);
  }
  void set_enabled(std::size_t id, bool on) { on ? enable(id) : disable(id); }

  // The next timer due at or before `limit`, or nothing. Its tick is started
  // with begin_tick.
  std::optional<std::size_t> next_due(Millis limit) const {
    if (!(running_ & (running_ - 1))) {  // one timer runs, or none
      if (!running_) return std::nullopt;
      const auto i = static_cast<std::size_t>(std::countr_zero(running_));
      if (due_[i] > limit) return std::nullopt;
      return i;
    }
    std::size_t best = N;
    Millis best_due = kNever;
    for (std::uint64_t bits = running_; bits; bits &= bits - 1) {
      auto i = static_cast<std::size_t>(std::countr_zero(bits));
      if (due_[i] < best_due) {
        best_due = due_[i];
        best = i;
      }
    }
    if (best == N || best_due > limit) return std::nullopt;
    return best;
  }

  // Moves the clock to the timer's due time and schedules its next tick, so
  // that a handler that leaves the timer alone keeps its cadence and one that
  // disables it stops it.
  void begin_tick(std::size_t id) {
    now_ = due_[id];
    due_[id] = now_ + interval_[id];
  }

  // The same for the timer's tick at time t, those before it passed (none
  // of them deferred).
  void begin_tick_at(std::size_t id, Millis t) {
    now_ = t;
    due_[id] = t + interval_[id];
  }

  // Real-time variant: a timer that fell behind ticks once and is rescheduled
  // from `now`, never in a burst of catch-up ticks.
  void begin_tick_realtime(std::size_t id, Millis now) {
    Millis next = due_[id] + interval_[id];
    now_ = now > due_[id] ? now : due_[id];
    due_[id] = next > now_ ? next : now_ + interval_[id];
  }

  // Moves the clock forward with no tick (after the last due tick of an advance).
  void set_now(Millis t) {
    if (t > now_) now_ = t;
  }

 private:
  std::array<Millis, N> interval_;
  std::array<Millis, N> due_{};
  std::uint64_t running_ = 0;  // one bit per enabled timer
  std::array<std::int64_t, N> deferred_count_{};
  std::uint64_t deferred_ = 0;  // one bit per timer with deferred ticks
  Millis now_ = 0;
};

}  // namespace plindle
