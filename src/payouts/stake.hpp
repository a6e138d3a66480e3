// The fixed sums of play in whole pence: a paid game's stake and its split,
// the payment's step and the jackpot repeat's charge.
#pragma once

#include <cstdint>

namespace plindle {

// A paid game stakes 25p: 16p to the Drift, 4p to the Streak Pot, 5p to the
// machine's take. A payment moves 20p a step.
inline constexpr std::int64_t kStakePence = 25, kDriftPence = 16, kStreakPotPence = 4,
                              kTakePence = 5, kStepPence = 20;
static_assert(kDriftPence + kStreakPotPence + kTakePence == kStakePence);

// Stakes in quarter pence, so that a taken jackpot repeat, which charges a
// quarter credit (6.25p), stays whole.
inline constexpr std::uint64_t kStakeQuarters = 4 * kStakePence, kRepeatQuarters = 25;

// The same sums as the books move them: pounds (credits for the repeat's
// charge) in double precision. A quotient of two whole numbers is the double
// nearest the decimal, the very double the literal 0.16 would be.
constexpr double pounds_of(std::int64_t pence) {
  return static_cast<double>(pence) / 100;
}
inline constexpr double kStakePounds = pounds_of(kStakePence),
                        kDriftPounds = pounds_of(kDriftPence),
                        kStreakPotPounds = pounds_of(kStreakPotPence),
                        kTakePounds = pounds_of(kTakePence), kStepPounds = pounds_of(kStepPence),
                        kRepeatChargeCredits = static_cast<double>(kRepeatQuarters) /
                                               static_cast<double>(kStakeQuarters);
static_assert(kStakePounds == 0.25 && kDriftPounds == 0.16 && kStreakPotPounds == 0.04 &&
                  kTakePounds == 0.05 && kStepPounds == 0.2 && kRepeatChargeCredits == 0.25,
              "the books move by the same doubles as the decimals they are");

}  // namespace plindle
