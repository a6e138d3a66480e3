// Faults the soak found in play, each mended at its cause: a machine holding
// credits behind a dark Start, and credits taken below zero.
#include <gtest/gtest.h>

#include "case_names.hpp"
#include "rig.hpp"

namespace plindle::test {
namespace {

// Start pressed after Coins but before the first credit arrives plays
// nothing; Start comes back with the credits. Without a transfer running
// there is nothing to wait for, and Start stays dark.
TEST(SoakMends, StartPressedAheadOfItsCreditsComesBackWithThem) {
  for (bool coins : {true, false}) {
    Rig r;
    r.m.credits = 0;
    r.m.bank = 3;
    if (coins) r.click(SlotId::Picture1);
    r.m.enable(SlotId::start);
    r.click(SlotId::start);
    EXPECT_FALSE(r.enabled(SlotId::start)) << coins;
    EXPECT_EQ(r.m.money_in, 0) << coins;
    r.settle();
    EXPECT_EQ(r.enabled(SlotId::start), coins) << coins;
    EXPECT_FLOAT_EQ(r.m.credits, coins ? 4 : 0) << coins;
  }
}

// A jackpot repeat takes a quarter credit; a paid game takes one credit, or
// what is left of the last one, and never takes credits below zero.
struct PartCredit {
  float before;
  float after;  // < 0: no game
};

class PartSpentCredit : public ::testing::TestWithParam<PartCredit> {};

TEST_P(PartSpentCredit, AGameTakesAtMostWhatIsLeft) {
  Rig r;
  r.m.credits = GetParam().before;
  r.rnd({Rig::pos(5), Rig::pos(6), Rig::pos(7)});
  r.click(SlotId::start);
  if (GetParam().after < 0) {
    EXPECT_EQ(r.m.credits, GetParam().before);
    EXPECT_FALSE(r.m.running(TimerId::reelspin1));
    return;
  }
  EXPECT_EQ(r.m.credits, GetParam().after);
  EXPECT_EQ(r.m.money_in, 0.25f);  // the stake is booked whole
  EXPECT_TRUE(r.m.running(TimerId::reelspin1));
  ASSERT_TRUE(r.settle());
  EXPECT_GE(r.m.credits, 0);
}

INSTANTIATE_TEST_SUITE_P(Credits, PartSpentCredit,
                         ::testing::Values(PartCredit{1.75f, 0.75f}, PartCredit{1, 0},
                                           PartCredit{0.75f, 0}, PartCredit{0.25f, 0},
                                           PartCredit{0.1f, -1}),
                         [](const ::testing::TestParamInfo<PartCredit>& info) {
                           return case_name({static_cast<double>(info.param.before)});
                         });

}  // namespace
}  // namespace plindle::test
