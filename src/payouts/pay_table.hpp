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

}  // namespace plindle
