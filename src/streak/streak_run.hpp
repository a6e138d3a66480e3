// The streak run: its opening, the prize draw and the staged reel stops.
#pragma once

#include <array>
#include <cstdint>

#include "ground/images.hpp"
#include "ground/words.hpp"

namespace plindle {

struct Machine;

// Where one reel comes to rest for a prize: its window and the symbol then on
// the win line.
struct PrizeReel {
  Image picture;
  Word line_symbol;
};

struct StreakPrize {
  std::array<PrizeReel, 3> reels;
  float prize;  // pounds
};

// Prize steps 1..11 (index 0 is step 1): the cash ladder in order, each shown
// by a line of the pay table that pays it.
// clang-format off
constexpr std::array<StreakPrize, 11> kStreakPrizes = {{
    {{{{Image::mps, Word::pound},  {Image::mps, Word::pound},  {Image::mps, Word::pound}}},  1.0f},
    {{{{Image::msp, Word::rseven}, {Image::psb, Word::bseven}, {Image::msp, Word::rseven}}}, 1.6f},
    {{{{Image::pcb, Word::cherry}, {Image::pcb, Word::cherry}, {Image::pcb, Word::cherry}}}, 2.0f},
    {{{{Image::pbs, Word::gbar},   {Image::sbc, Word::ybar},   {Image::psc, Word::rbar}}},   2.4f},
    {{{{Image::cmp, Word::melon},  {Image::cmp, Word::melon},  {Image::cmp, Word::melon}}},  3.0f},
    {{{{Image::pbs, Word::gbar},   {Image::pbs, Word::gbar},   {Image::pbs, Word::gbar}}},   4.0f},
    {{{{Image::sbc, Word::ybar},   {Image::sbc, Word::ybar},   {Image::sbc, Word::ybar}}},   5.0f},
    {{{{Image::psc, Word::rbar},   {Image::psc, Word::rbar},   {Image::psc, Word::rbar}}},   7.0f},
    {{{{Image::psb, Word::bseven}, {Image::psb, Word::bseven}, {Image::psb, Word::bseven}}}, 10.0f},
    {{{{Image::msp, Word::rseven}, {Image::msp, Word::rseven}, {Image::msp, Word::rseven}}}, 15.0f},
    {{{{Image::cbp, Word::bell},   {Image::cbp, Word::bell},   {Image::cbp, Word::bell}}},   25.0f},
}};
// clang-format on

// How high each colour's prize can go: steps 1 to `top_step`, equally likely.
struct StreakRange {
  Word colour;
  std::int16_t top_step;
};
constexpr std::array<StreakRange, 3> kStreakRanges = {{
    {Word::red, 11},
    {Word::blue, 8},
    {Word::mixed, 5},
}};

void tick_start_winstreak(Machine& m);
// The streak's name flashing before its run, once Start is dark.
std::int64_t quiet_start_winstreak(const Machine& m);
void pass_start_winstreak(Machine& m, std::int64_t n);
// Ticks of the streak-spin timers: the reels spin, then stop on the prize line.
void tick_spinreel1(Machine& m);
void tick_spinreel2(Machine& m);
void tick_spinreel3(Machine& m);
void begin_streak(Machine& m);
void streak_stop_reel1(Machine& m);
void streak_stop_reel2(Machine& m);
void streak_stop_reel3(Machine& m);

}  // namespace plindle
