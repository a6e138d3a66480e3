// The cue files' common format and each cue's length budget, shared by the synthesiser and its
// test.
#pragma once

#include <array>
#include <string_view>

namespace plindle {

inline constexpr int kCueSampleRate = 44100;
// No cue peaks above this (dBFS): headroom for the sound device's resampling.
inline constexpr double kCuePeakCeilingDb = -1.0;

struct CueBudget {
  std::string_view file;
  int max_ms;  // the longest the cue may last
};

// A new cue cuts off the one playing, so a cue repeated on a fast timer step (reel stops,
// payment steps at 55-100 ms, the nudge selector) must be over before its next step.
inline constexpr std::array<CueBudget, 17> kCueBudgets = {{
    {"start.wav", 400},
    {"like-it.wav", 1500},
    {"reelstop.wav", 80},  // three reels stop 50 ms steps apart
    {"hold.wav", 80},
    {"cancel.wav", 200},
    {"okeydoke.wav", 900},
    {"badhold.wav", 500},
    {"addnudge.wav", 150},  // one per 350 ms counting step
    {"nudgenow.wav", 1500},
    {"ping.wav", 80},  // each step of the nudge displays, 100 ms apart
    {"winner.wav", 2000},
    {"win.wav", 120},      // payment and bonus steps
    {"win2bank.wav", 80},  // each 20p moved, 80-100 ms apart
    {"bonuswin.wav", 2000},
    {"repeat.wav", 2000},
    {"yesno.wav", 600},
    {"norepeat.wav", 2000},
}};

// The budget of a cue file, or 0 when the file has none.
constexpr int cue_budget_ms(std::string_view file) {
  for (const CueBudget& b : kCueBudgets)
    if (b.file == file) return b.max_ms;
  return 0;
}

}  // namespace plindle
