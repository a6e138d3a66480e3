// The random generator: exact outputs, forced values, clock reseeding, and the
// machine's draws of 1..N.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "ground/machine.hpp"
#include "platform/random.hpp"
#include "rig.hpp"

namespace plindle {
namespace {

constexpr double k2to24 = 16777216.0;

TEST(Random, ExactOutputsForAFixedSeed) {
  // Worked out by hand from PCG32 (XSH RR, 64-bit LCG) seeded through splitmix64.
  Random r(1);
  EXPECT_EQ(r.next_u32(), 0xae073f5cu);
  EXPECT_EQ(r.next_u32(), 0x039e3aa6u);
  EXPECT_EQ(r.next_u32(), 0xf59e64dcu);
  EXPECT_EQ(r.next_u32(), 0x94c9c79eu);
  EXPECT_EQ(r.next_u32(), 0xea9f2f4du);

  Random other(42);
  EXPECT_EQ(other.next_u32(), 0xedf9de81u);
  EXPECT_EQ(other.next_u32(), 0x278bf82bu);
}

TEST(Random, RndIsTheTop24BitsAsAFraction) {
  Random r(1);
  EXPECT_EQ(r.rnd(), 11405119 / k2to24);
  EXPECT_EQ(r.rnd(), 237114 / k2to24);
  EXPECT_EQ(r.rnd(), 16096868 / k2to24);
}

TEST(Random, ReseedMixesTheClockIntoTheState) {
  Random r(1);
  r.reseed(43200.05);
  EXPECT_EQ(r.rnd(), 13195434 / k2to24);
}

TEST(Random, SeedingAgainRestartsTheSequence) {
  Random r(9);
  double first = r.rnd();
  r.rnd();
  r.seed(9);
  EXPECT_EQ(r.rnd(), first);
}

TEST(Random, GeneratedValuesLieInTheUnitIntervalOnA24BitGrid) {
  Random r(3);
  for (int i = 0; i < 10000; ++i) {
    double v = r.rnd();
    ASSERT_GE(v, 0.0);
    ASSERT_LT(v, 1.0);
    ASSERT_EQ(v * k2to24, std::floor(v * k2to24));
  }
}

TEST(Random, ForcedValuesComeFirstThenTheGeneratorGoesOnAsBefore) {
  Random forced(5), plain(5);
  forced.force({0.5, 0.25, 0.0});
  EXPECT_EQ(forced.forced_left(), 3u);
  EXPECT_EQ(forced.rnd(), 0.5);
  EXPECT_EQ(forced.rnd(), 0.25);
  EXPECT_EQ(forced.rnd(), 0.0);
  EXPECT_EQ(forced.forced_left(), 0u);
  // The forced draws used up nothing of the generated sequence.
  for (int i = 0; i < 5; ++i) EXPECT_EQ(forced.rnd(), plain.rnd());
}

TEST(Random, NewForcedValuesReplaceThoseNotYetDrawn) {
  Random forced(5), plain(5);
  forced.force({0.1, 0.2, 0.3});
  EXPECT_EQ(forced.rnd(), 0.1);
  forced.force({0.7});
  EXPECT_EQ(forced.rnd(), 0.7);
  EXPECT_EQ(forced.rnd(), plain.rnd());

  forced.force({0.9});
  forced.force({});
  EXPECT_EQ(forced.forced_left(), 0u);
  EXPECT_EQ(forced.rnd(), plain.rnd());
}

TEST(Random, ReseedingWithTheSameClockDoesNotRepeatValues) {
  // Several draws within one clock tick, as the redraw loops make them.
  Random r(1);
  std::set<double> seen;
  for (int i = 0; i < 1000; ++i) {
    r.reseed(43200.0);
    seen.insert(r.rnd());
  }
  EXPECT_GT(seen.size(), 990u);
}

TEST(Random, ReseedingDoesNotRestartTheSequence) {
  // Two generators in different states reseeded from the same clock stay apart.
  Random a(1), b(2);
  a.reseed(1234.5);
  b.reseed(1234.5);
  EXPECT_NE(a.rnd(), b.rnd());
}

TEST(MachineDraw, ForcedValueGivesIntOfRndTimesNPlusOne) {
  Machine m;
  struct Case {
    double rnd;
    int n, expected;
  };
  for (Case c : {Case{0.0, 16, 1}, Case{0.0624, 16, 1}, Case{0.0625, 16, 2}, Case{0.99, 16, 16},
                 Case{0.0, 5, 1}, Case{0.2, 5, 2}, Case{0.999, 5, 5}, Case{2.0 / 3, 3, 3},
                 Case{0.6666, 3, 2}}) {
    m.random.force({c.rnd});
    EXPECT_EQ(m.draw(c.n), c.expected) << c.rnd << " of " << c.n;
  }
}

TEST(MachineDraw, RigPositionValuesDrawEachPosition) {
  Machine m;
  for (int p = 1; p <= 16; ++p) {
    m.random.force({test::Rig::pos(p)});
    EXPECT_EQ(m.draw(16), p);
  }
}

TEST(MachineDraw, EveryPositionComesUpWithinOneClockTick) {
  Machine m;
  m.random.seed(1);
  std::set<int> seen;
  for (int i = 0; i < 400; ++i) seen.insert(m.draw(16));
  EXPECT_EQ(seen.size(), 16u);
  EXPECT_EQ(*seen.begin(), 1);
  EXPECT_EQ(*seen.rbegin(), 16);
}

TEST(MachineDraw, TheTimeOfDayIsMixedIntoEveryDraw) {
  auto draws = [](double day_start, Millis wait) {
    Machine m;
    m.random.seed(1);
    m.day_start_seconds = day_start;
    m.advance(wait);
    std::vector<int> out;
    for (int i = 0; i < 8; ++i) out.push_back(m.draw(16));
    return out;
  };
  EXPECT_EQ(draws(43200, 0), draws(43200, 0));
  EXPECT_NE(draws(43200, 0), draws(43201, 0));
  EXPECT_NE(draws(43200, 0), draws(43200, 50));
}

// The whole-number draw gives what Int(Rnd * n) + 1 gives in floating point,
// for every n a rule draws from and more, generated or forced, and records
// the value it drew when a session is recorded.
TEST(Random, OneToNIsIntOfRndTimesNPlusOne) {
  Random a(7), b(7);
  for (int i = 0; i < 200000; ++i) {
    const std::int32_t n = 1 + i % 97 + (i % 5 == 0 ? (1 << 20) : 0);
    ASSERT_EQ(a.one_to(n), static_cast<std::int32_t>(std::floor(b.rnd() * n)) + 1) << n;
  }
  a.force({0.999999, 0.5, 0.0});
  EXPECT_EQ(a.one_to(6), 6);
  EXPECT_EQ(a.one_to(6), 4);
  EXPECT_EQ(a.one_to(6), 1);
  std::vector<double> drawn;
  Random c(3), d(3);
  c.record_draws(&drawn);
  const std::int32_t got = c.one_to(16);
  ASSERT_EQ(drawn.size(), 1u);
  EXPECT_EQ(got, static_cast<std::int32_t>(std::floor(drawn[0] * 16)) + 1);
  EXPECT_EQ(got, d.one_to(16));
}

}  // namespace
}  // namespace plindle
