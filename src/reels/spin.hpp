// The spin animation: the six reel timers, their frames, guards and speed rules.
#pragma once

#include <array>
#include <cstdint>

#include "ground/images.hpp"

namespace plindle {

struct Machine;

// Blur pictures of frames 1..4 (5..8 repeat them) for the timer of reel k,
// one column per reel from k to 3.
constexpr std::array<std::array<Image, 3>, 4> kFramesFromReel1 = {{
    {Image::effect1, Image::effect2, Image::effect3},
    {Image::effect4, Image::effect1, Image::effect2},
    {Image::effect3, Image::effect4, Image::effect1},
    {Image::effect2, Image::effect3, Image::effect4},
}};
constexpr std::array<std::array<Image, 2>, 4> kFramesFromReel2 = {{
    {Image::effect1, Image::effect2},
    {Image::effect3, Image::effect4},
    {Image::effect2, Image::effect3},
    {Image::effect4, Image::effect1},
}};
constexpr std::array<Image, 4> kFramesReel3 = {Image::effect1, Image::effect2, Image::effect3,
                                               Image::effect4};

// Ticks of the normal-spin timers.
void tick_reelspin1(Machine& m);
void tick_reelspin2(Machine& m);
void tick_reelspin3(Machine& m);
// A tick of the streak-spin timer of reel k: its frames and speed rule; true
// when the tick was the stop step, after which the streak run stops the reel.
bool spin_streak_reel(Machine& m, int k);

// The ticks that only show frames: those before the speed rule's draw or fast
// stop and before the stop step, and every tick of a held reel 3 waiting.
std::int64_t quiet_reelspin(const Machine& m, int k);
void pass_reelspin(Machine& m, int k, std::int64_t n);
std::int64_t quiet_spinreel(const Machine& m);
void pass_spinreel(Machine& m, std::int64_t n);

}  // namespace plindle
