// The streak line animations: one 50-tick loop of frames, the last one dark.
#include "streak/line_animations.hpp"

#include "ground/machine.hpp"
#include "ground/shared.hpp"

namespace plindle {

namespace {

enum class Colouring { red, blue, mixed };

constexpr int kFrames = static_cast<int>(kStreakFrames.size());
constexpr int kLoop = kFrames + 1;  // the dark frame closes each loop

Image square_image(Colouring c, char mixed_colour) {
  switch (c) {
    case Colouring::red: return Image::sred;
    case Colouring::blue: return Image::sblue;
    default: return mixed_colour == 'R' ? Image::sred : Image::sblue;
  }
}

void tick_animation(Machine& m, Colouring c) {
  // Clearing also forgets the free reels' colours: the grid is the show's now.
  clear_streak_grid(m);
  if (m.pictures && m.streak_line >= 1 && m.streak_line <= kFrames) {
    std::string_view frame = kStreakFrames[static_cast<std::size_t>(m.streak_line - 1)];
    for (std::size_t i = 0; i < frame.size(); i += 3)
      m.show(grid_slot(frame[i] - '0'), square_image(c, frame[i + 1]));
  }
  if (++m.streak_line == kLoop + 1) m.streak_line = 1;
}

}  // namespace

std::int64_t quiet_streak_animation(const Machine& m) {
  for (int k = 1; k <= 3; ++k)
    if (m.held(k) != Word::yes && m.streak_square(k) != Word::unset) return 0;
  return m.streak_line >= 0 && m.streak_line <= kLoop ? kQuietForever : 0;
}

void pass_streak_animation(Machine& m, std::int64_t n) {
  m.streak_line = static_cast<std::int16_t>((m.streak_line + n - 1) % kLoop + 1);
}

void tick_redstreak(Machine& m) {
  tick_animation(m, Colouring::red);
}
void tick_bluestreak(Machine& m) {
  tick_animation(m, Colouring::blue);
}
void tick_mixedstreak(Machine& m) {
  tick_animation(m, Colouring::mixed);
}

}  // namespace plindle
