// The pay table and the cash ladder: eleven prizes, one lamp each, and the
// words that name each line wherever it is shown.
#pragma once

#include <array>

#include "ground/words.hpp"

namespace plindle {

enum class LineTest : unsigned char {
  three_alike,   // all three reels show `symbol`
  mixed_sevens,  // red and blue sevens, not three alike
  any_bars,      // green, yellow and red bars, not three alike
};

struct PayLine {
  LineTest test;
  Word symbol;        // for three_alike
  float prize;        // pounds
  int lamp;           // cash ladder lamp 1..11
  const char* label;  // the line in words, for the report and the lamp's tooltip
};

// In the order the win line is tested.
constexpr std::array<PayLine, 11> kPayTable = {{
    {LineTest::three_alike, Word::cherry, 2.0f, 3, "three cherries"},
    {LineTest::three_alike, Word::bell, 25.0f, 11, "three bells"},
    {LineTest::three_alike, Word::rseven, 15.0f, 10, "three red sevens"},
    {LineTest::three_alike, Word::bseven, 10.0f, 9, "three blue sevens"},
    {LineTest::three_alike, Word::pound, 1.0f, 1, "three pounds"},
    {LineTest::three_alike, Word::melon, 3.0f, 5, "three melons"},
    {LineTest::three_alike, Word::gbar, 4.0f, 6, "three green bars"},
    {LineTest::three_alike, Word::ybar, 5.0f, 7, "three yellow bars"},
    {LineTest::three_alike, Word::rbar, 7.0f, 8, "three red bars"},
    {LineTest::mixed_sevens, Word::unset, 1.6f, 2, "mixed sevens"},
    {LineTest::any_bars, Word::unset, 2.4f, 4, "any bars"},
}};

// The prize of each ladder lamp, cash1 (£1) to cash11 (£25 Jackpot).
constexpr std::array<float, 11> kLadderPrizes = {1.0f, 1.6f, 2.0f,  2.4f,  3.0f, 4.0f,
                                                 5.0f, 7.0f, 10.0f, 15.0f, 25.0f};

constexpr float kJackpot = 25.0f;

// The line of the pay table that lights each ladder lamp, cash1 to cash11.
constexpr std::array<const PayLine*, 11> kLampLines = [] {
  std::array<const PayLine*, 11> lines{};
  for (const PayLine& line : kPayTable) lines[static_cast<std::size_t>(line.lamp - 1)] = &line;
  return lines;
}();
static_assert(
    [] {
      for (std::size_t i = 0; i < kLampLines.size(); ++i)
        if (!kLampLines[i] || kLampLines[i]->prize != kLadderPrizes[i]) return false;
      return true;
    }(),
    "each lamp is lit by one line, which pays the lamp's prize");

constexpr const PayLine& line_of_lamp(int lamp) {
  return *kLampLines[static_cast<std::size_t>(lamp - 1)];
}

// The ladder lamp (0 for £1 to 10 for the jackpot) of an amount, or -1.
constexpr int prize_index(float prize) {
  for (std::size_t i = 0; i < kLadderPrizes.size(); ++i)
    if (kLadderPrizes[i] == prize) return static_cast<int>(i);
  return -1;
}

}  // namespace plindle
