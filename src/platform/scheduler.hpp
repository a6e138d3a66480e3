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
  bool enabled(std::size_t id) const { return due_[id] != kNever; }
  Millis due(std::size_t id) const { return due_[id]; }
  // One bit per enabled timer.
  std::uint64_t running_mask() const { return running_; }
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
  }
  void set_enabled(std::size_t id, bool on) { on ? enable(id) : disable(id); }

  // The next timer due at or before `limit`, or nothing. Its tick is started
  // with begin_tick.
  std::optional<std::size_t> next_due(Millis limit) const {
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
  Millis now_ = 0;
};

}  // namespace plindle
