// Tally of play events.
#include "machine/tally.hpp"

#include "payouts/pay_table.hpp"

namespace plindle {

// Compares exactly against the ladder's floats, so only an amount equal to one of those floats
// finds an index.
int prize_index(float prize) {
  for (std::size_t i = 0; i < kLadderPrizes.size(); ++i)
    if (kLadderPrizes[i] == prize) return static_cast<int>(i);
  return -1;
}

// Stores the index even when it is -1, so an amount off the ladder clears paying_prize and counts
// no win.
void Tally::win(float prize) {
  paying_prize = prize_index(prize);
  if (paying_prize >= 0) ++wins[static_cast<std::size_t>(paying_prize)];
}

}  // namespace plindle
