// The streak grid's line animations, one per streak colour.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace plindle {

struct Machine;

// Frames 1..49 (index 0 is frame 1): the squares lit, numbered as grid1..grid9,
// each with the colour the mixed animation gives it (B blue, R red). The red
// and blue animations light the same squares in their own colour.
// clang-format off
constexpr std::array<std::string_view, 49> kStreakFrames = {
    // a line turning about the centre, three times
    "1B 5R 9B", "2R 5B 8R", "3B 5R 7B", "4B 5R 6B",
    "1B 5R 9B", "2B 5R 8B", "3B 5R 7B", "4B 5R 6B",
    "1B 5R 9B", "2B 5R 8B", "3B 5R 7B", "4B 5R 6B",
    // diagonal sweeps from each corner
    "1R", "2B 4R", "3B 5R 7B", "6B 8R", "9B",
    "3R", "2B 6R", "1B 5R 9B", "4B 8R", "7B",
    "9R", "6R 8B", "3B 5R 7B", "2R 4B", "1B",
    "7R", "4B 8R", "1B 5R 9B", "2R 6B", "3R",
    // the grid fills one square at a time
    "3B", "3R 6B", "3R 6B 9R", "3B 6R 8R 9B", "3B 6R 7B 8R 9B", "3R 4B 6B 7R 8B 9R",
    "1B 3B 4R 6R 7B 8R 9B", "1B 2R 3B 4R 6R 7B 8R 9B", "1B 2R 3B 4R 5B 6R 7B 8R 9B",
    // and empties, leaving the bottom right corner to the last
    "1R 2B 3R 4B 6B 7R 8B 9R", "1B 2R 3R 4R 6B 7B 9R", "1B 2R 3B 4R 6R 9B",
    "1R 2B 3B 6R 9B", "2B 3R 6B 9R", "3R 6B 9R", "6B 9R", "9B",
};
// clang-format on

// Each frame is a list of square-colour pairs separated by single spaces.
constexpr bool well_formed(std::string_view frame) {
  if (frame.size() % 3 != 2) return false;
  for (std::size_t i = 0; i < frame.size(); i += 3) {
    if (frame[i] < '1' || frame[i] > '9') return false;
    if (frame[i + 1] != 'B' && frame[i + 1] != 'R') return false;
    if (i + 2 < frame.size() && frame[i + 2] != ' ') return false;
  }
  return true;
}
static_assert([] {
  for (std::string_view f : kStreakFrames)
    if (!well_formed(f)) return false;
  return true;
}());

void tick_redstreak(Machine& m);
void tick_bluestreak(Machine& m);
void tick_mixedstreak(Machine& m);
// Every tick once the grid is clear: the animation decides nothing.
std::int64_t quiet_streak_animation(const Machine& m);
void pass_streak_animation(Machine& m, std::int64_t n);

}  // namespace plindle
