// The repeat chance after a jackpot or a streak.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "ground/cues.hpp"
#include "ground/words.hpp"

namespace plindle {

struct Machine;

// What the machine measures before it accepts a stop.
enum class RepeatMeasure { actual_percent, streak_total };

// One offer's limits. Measured from 0: YES is forced up to `yes_up_to`, either
// answer is taken above it up to `either_up_to`, NO is forced above that.
// Bounds are inclusive above and exclusive below. An offer without a row here,
// or with a measure below 0 or not a number, is refused like a forced NO.
struct RepeatLimits {
  Word kind;
  Word colour;  // the streak's colour; unset for the jackpot
  RepeatMeasure measure;
  float yes_up_to;
  float either_up_to;
  std::optional<Cue> yes_cue;  // a forced NO always plays norepeat.wav
};

constexpr std::array<RepeatLimits, 4> kRepeatLimits = {{
    {Word::jackpot, Word::unset, RepeatMeasure::actual_percent, 70, 80, std::nullopt},
    {Word::winstreak, Word::mixed, RepeatMeasure::streak_total, 7, 7, Cue::win},
    {Word::winstreak, Word::blue, RepeatMeasure::streak_total, 12, 12, Cue::win},
    {Word::winstreak, Word::red, RepeatMeasure::streak_total, 20, 20, Cue::win},
}};

// Undecided ticks of the YES/NO cycle after which the machine stops it itself.
constexpr int kRepeatTimeoutTicks = 170;

void tick_start_repeatchance(Machine& m);
void click_stopper(Machine& m);
void tick_yes_no(Machine& m);
void tick_yes_no2(Machine& m);
// The REPEAT banner's flashes before YES and NO, and the answer held before
// the repeat is taken or refused.
std::int64_t quiet_start_repeatchance(const Machine& m);
void pass_start_repeatchance(Machine& m, std::int64_t n);
std::int64_t quiet_yes_no2(const Machine& m);
void pass_yes_no2(Machine& m, std::int64_t n);
void resolve_repeat(Machine& m);

}  // namespace plindle
