// The pay table and the cash ladder: eleven prizes, one lamp each.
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
  Word symbol;  // for three_alike
  float prize;  // pounds
  int lamp;     // cash ladder lamp 1..11
};

// In the order the win line is tested.
constexpr std::array<PayLine, 11> kPayTable = {{
    {LineTest::three_alike, Word::cherry, 2.0f, 3},
    {LineTest::three_alike, Word::bell, 25.0f, 11},
    {LineTest::three_alike, Word::rseven, 15.0f, 10},
    {LineTest::three_alike, Word::bseven, 10.0f, 9},
    {LineTest::three_alike, Word::pound, 1.0f, 1},
    {LineTest::three_alike, Word::melon, 3.0f, 5},
    {LineTest::three_alike, Word::gbar, 4.0f, 6},
    {LineTest::three_alike, Word::ybar, 5.0f, 7},
    {LineTest::three_alike, Word::rbar, 7.0f, 8},
    {LineTest::mixed_sevens, Word::unset, 1.6f, 2},
    {LineTest::any_bars, Word::unset, 2.4f, 4},
}};

// The prize of each ladder lamp, cash1 (£1) to cash11 (£25 Jackpot).
constexpr std::array<float, 11> kLadderPrizes = {1.0f, 1.6f, 2.0f,  2.4f,  3.0f, 4.0f,
                                                 5.0f, 7.0f, 10.0f, 15.0f, 25.0f};

constexpr float kJackpot = 25.0f;

// The ladder lamp (0 for £1 to 10 for the jackpot) of an amount, or -1.
constexpr int prize_index(float prize) {
  for (std::size_t i = 0; i < kLadderPrizes.size(); ++i)
    if (kLadderPrizes[i] == prize) return static_cast<int>(i);
  return -1;
}

}  // namespace plindle
