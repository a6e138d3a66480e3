// Helpers for tests that spin the reels: which reel timers run, running a
// spin to its end, holding a reel at a position.
#pragma once

#include <gtest/gtest.h>

#include "reels/strip.hpp"
#include "rig.hpp"

namespace plindle::test {

inline bool reels_spinning(const Machine& m) {
  return m.running(TimerId::reelspin1) || m.running(TimerId::reelspin2) ||
         m.running(TimerId::reelspin3);
}

// Runs ticks until the normal-spin timers have all stopped (the moment the
// last reel stops), without running anything that follows.
inline void run_reels(Rig& rig) {
  for (int guard = 0; reels_spinning(rig.m) && guard < 10000; ++guard)
    ASSERT_TRUE(rig.m.step(rig.m.now() + 100000));
  ASSERT_FALSE(reels_spinning(rig.m));
}

// Puts reel k at position p as a stop would, and holds it.
inline void hold_at(Machine& m, int k, int p) {
  m.reel_pos(k) = static_cast<std::int16_t>(p);
  show_reel_position(m, k, p);
  m.held(k) = Word::yes;
}

// The resting display line for an empty bank.
inline std::string bank_line(const char* credits) {
  return std::string("£0.00") + std::string(16, ' ') + credits;
}

}  // namespace plindle::test
