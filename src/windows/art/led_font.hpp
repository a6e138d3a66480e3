// The LED display's 5x7 dot font, and the split of the display's UTF-8 text into character cells.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

namespace plindle {

inline constexpr int kLedGlyphRows = 7;
inline constexpr int kLedGlyphColumns = 5;

// One glyph: a bitmask per dot row, top row first; bit 4 is the leftmost column.
using LedGlyph = std::array<std::uint8_t, kLedGlyphRows>;

// True when the font has a glyph of its own for `c` (printable ASCII and the pound sign).
bool led_has_glyph(char32_t c);

// The glyph of `c`; the blank glyph for a character the font lacks.
const LedGlyph& led_glyph(char32_t c);

// Whether the glyph lights the dot at `row` (0 = top) and `column` (0 = left).
constexpr bool led_dot(const LedGlyph& glyph, int row, int column) {
  return ((glyph[row] >> (kLedGlyphColumns - 1 - column)) & 1) != 0;
}

// The character of each cell of `text`, read as UTF-8: every well-formed sequence takes one cell,
// and so does every byte that starts no well-formed sequence (as U+FFFD).
std::vector<char32_t> led_cells(std::string_view text);

}  // namespace plindle
