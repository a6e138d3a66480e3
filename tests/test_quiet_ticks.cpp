// Ticks that only animate, passed in bulk where nobody looks: the machine
// that passes them and the one that runs every tick stand in the same state
// at every tick the first one runs, kind by kind, and each kind's pass does
// what running its ticks one by one does, from any state its count allows.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "app/simulate.hpp"
#include "ground/fields.hpp"
#include "ground/machine.hpp"
#include "machine/start_up.hpp"
#include "machine/timer_dispatch.hpp"

namespace plindle::test {
namespace {

// What a tick left behind: every field, the display, the buttons' enabled
// flags and the running timers.
struct Seen {
  Millis now = 0;
  TimerId timer = TimerId::kCount;
  MachineState fields;
  std::string display;
  std::uint64_t enabled = 0;
  std::uint64_t running = 0;
};

Seen seen(const Machine& m) {
  Seen s;
  s.now = m.now();
  s.timer = m.last_tick();
  s.fields = m;
  s.display = m.display().text;
  for (std::size_t i = 0; i < kSlotCount; ++i)
    if (m.slot(static_cast<SlotId>(i)).enabled) s.enabled |= std::uint64_t{1} << i;
  s.running = m.scheduler.running_mask();
  return s;
}

template <typename T>
bool same_bits(const T& a, const T& b) {
  return std::memcmp(&a, &b, sizeof(T)) == 0;
}

// What differs between two states, by name; empty when nothing does.
std::string differences(const Seen& a, const Seen& b) {
  std::string out;
  for (const FieldInfo& f : all_fields()) {
    const bool same = std::visit(
        [&](auto member) { return same_bits(a.fields.*member, b.fields.*member); }, f.member);
    if (!same) out += std::string(f.name) + " ";
  }
  if (a.display != b.display) out += "display (\"" + a.display + "\", \"" + b.display + "\") ";
  if (a.enabled != b.enabled) out += "enabled buttons ";
  if (a.running != b.running) out += "running timers ";
  return out;
}

std::uint64_t timer_bits(std::initializer_list<TimerId> timers) {
  std::uint64_t bits = 0;
  for (TimerId t : timers) bits |= std::uint64_t{1} << static_cast<std::size_t>(t);
  return bits;
}

struct Followed {
  std::vector<Seen> ticks;  // after each tick the machine ran
  SimulationResult result;
};

Followed follow(Strategy strategy, std::int16_t reelspin_mode, std::uint64_t quiet_timers) {
  MachineRun run;
  run.games = 2000;
  run.seed = 11;
  run.strategy = strategy;
  run.quiet_timers = quiet_timers;
  run.prepare = [reelspin_mode](Machine& m) { m.reelspin_mode = reelspin_mode; };
  Followed f;
  run.after_tick = [&f](const Machine& m) { f.ticks.push_back(seen(m)); };
  f.result = simulate_one(run);
  return f;
}

struct Kind {
  const char* name;
  std::uint64_t timers;
};

using T = TimerId;
const Kind kKinds[] = {
    {"reel_spins", timer_bits({T::reelspin1, T::reelspin2, T::reelspin3})},
    {"streak_reels", timer_bits({T::spinreel1, T::spinreel2, T::spinreel3})},
    {"spin_in_pause", timer_bits({T::start_spin_in})},
    {"cash_win", timer_bits({T::cash_win})},
    {"bonus_win", timer_bits({T::bonus_win})},
    {"payment", timer_bits({T::wintobank})},
    {"repeat_banner", timer_bits({T::start_repeatchance})},
    {"repeat_answer", timer_bits({T::yes_no2})},
    {"streak_opening", timer_bits({T::start_winstreak})},
    {"streak_animations", timer_bits({T::redstreak, T::bluestreak, T::mixedstreak})},
    {"nudge_count", timer_bits({T::addnudges})},
    {"credits_from_bank", timer_bits({T::banktocredits})},
    {"every_kind", ~std::uint64_t{0}},
};

class QuietKind : public ::testing::TestWithParam<Kind> {};

// Thousands of games of both players at each reel speed (Fast, Slow, Random):
// after every tick the passing machine runs, it is where the machine that
// runs every tick is after that same tick, and both report the same.
TEST_P(QuietKind, LeavesTheMachineAsEveryTickWouldAtEachTickThatRuns) {
  const Kind kind = GetParam();
  std::uint64_t passed = 0;
  struct Setting {
    Strategy strategy;
    std::int16_t mode;
  };
  for (Setting s :
       {Setting{Strategy::basic, 1}, Setting{Strategy::none, 2}, Setting{Strategy::basic, 3}}) {
    SCOPED_TRACE(std::string(strategy_name(s.strategy)) + ", reel speed " + std::to_string(s.mode));
    const Followed every = follow(s.strategy, s.mode, 0);
    const Followed quiet = follow(s.strategy, s.mode, kind.timers);
    std::size_t j = 0;
    for (const Seen& q : quiet.ticks) {
      while (j < every.ticks.size() &&
             (every.ticks[j].now != q.now || every.ticks[j].timer != q.timer))
        ++j;
      ASSERT_LT(j, every.ticks.size())
          << "a tick the full machine never ran: " << timer_info(q.timer).name << " at " << q.now;
      ASSERT_EQ(differences(every.ticks[j], q), "")
          << "after " << timer_info(q.timer).name << " at " << q.now << " ms";
      ++j;
    }
    EXPECT_EQ(quiet.result.ticks, every.result.ticks);
    EXPECT_EQ(quiet.result.virtual_ms, every.result.virtual_ms);
    EXPECT_EQ(quiet.result.tally.counts(), every.result.tally.counts());
    EXPECT_EQ(quiet.result.returns.x, every.result.returns.x);
    passed += quiet.result.ticks - quiet.ticks.size();
  }
  // The kind comes up in play, and its ticks were passed.
  EXPECT_GT(passed, 100u);
}

INSTANTIATE_TEST_SUITE_P(Kinds, QuietKind, ::testing::ValuesIn(kKinds),
                         [](const auto& kind) { return std::string(kind.param.name); });

// From states of every kind, odd ones too (steps out of their range, holds
// unset, Start lit): a pass of n ticks does what n ticks do, for every n the
// count allows, and the count is 0 where the next tick could decide.
TEST(QuietTicks, APassDoesWhatTheTicksDoFromAnyState) {
  Machine base;
  StartOptions start;
  start.seed = 5;
  start_machine(base, start);
  base.pictures = false;
  std::mt19937 rng(7);
  auto pick = [&](int lo, int hi) {
    return static_cast<std::int16_t>(std::uniform_int_distribution<int>(lo, hi)(rng));
  };
  auto any = [&](std::initializer_list<Word> words) {
    return words.begin()[pick(0, static_cast<int>(words.size()) - 1)];
  };
  // Money as play leaves it, a win larger than any prize and one that is no number.
  const float kMoney[] = {0, 0.05f, 0.2f, 1.4f, 25, 1000, std::nanf("")};
  const std::string_view kTexts[] = {"     * NUDGE NOW *", "    YOU HAVE 1 NUDGE", "   ", ""};
  for (std::size_t i = 0; i < kTimerCount; ++i) {
    const QuietTicks& q = kQuietTicks[i];
    if (!q.count) continue;
    SCOPED_TRACE(std::string(kTimerTable[i].name));
    int quiet_states = 0;
    for (int trial = 0; trial < 3000; ++trial) {
      Machine m = base;
      m.anim_step = pick(-2, 27);
      m.reelspin_mode = pick(0, 4);
      for (int k = 1; k <= 3; ++k) {
        m.held(k) = trial % 4 ? any({Word::no, Word::yes, Word::unset}) : Word::no;
        m.streak_square(k) = trial % 2 ? Word::unset : any({Word::unset, Word::red, Word::blue});
      }
      m.set_enabled(SlotId::start, pick(0, 1) == 1);
      m.nudges = pick(0, 6);
      m.add_nudge_step = pick(-1, 7);
      m.win_value = kMoney[pick(0, 6)];
      m.last_win = trial % 3 ? m.win_value : kMoney[pick(0, 6)];
      m.bonus_amount = kMoney[pick(0, 2)];
      m.bank_pay_step = pick(-1, 12);
      m.bank_pay_end_step = pick(-1, 11);
      m.bonus_win_step = pick(-1, 17);
      m.winstreak_step = pick(-1, 21);
      m.repeat_step = pick(-2, 11);
      m.spin_in_step = pick(-1, 13);
      m.streak_line = pick(-1, 52);
      m.streak_colour = any({Word::unset, Word::red, Word::blue, Word::mixed});
      m.repeat_answer = any({Word::unset, Word::yes, Word::no});
      m.bank = kMoney[pick(0, 6)];
      m.credits = static_cast<float>(pick(0, 2));
      m.bank_transfer_step = pick(-1, 6);
      m.coins_start_pending = pick(0, 1) == 1;
      m.show_text(kTexts[pick(0, 3)]);
      m.enable(static_cast<TimerId>(i));
      const std::int64_t n = q.count(m);
      ASSERT_GE(n, 0);
      if (n == 0) continue;
      ++quiet_states;
      for (std::int64_t j :
           {std::int64_t{1}, std::min<std::int64_t>(n, 7), std::min<std::int64_t>(n, 60)}) {
        Machine every = m, passed = m;
        for (std::int64_t k = 0; k < j; ++k) kTimerHandlers[i](every);
        q.pass(passed, j);
        ASSERT_EQ(differences(seen(every), seen(passed)), "") << j << " of " << n << " ticks";
        ASSERT_EQ(every.tally.counts(), passed.tally.counts());
      }
    }
    EXPECT_GT(quiet_states, 100);
  }
}

// A session's player weighs its money between any two ticks, so the credits
// coming in from the bank tick one by one there; elsewhere they are passed.
TEST(QuietTicks, CreditsFromTheBankTickOneByOneInSessions) {
  auto transfer_ticks_run = [](bool sessions, std::uint64_t quiet_timers) {
    MachineRun run;
    run.games = 400;
    run.seed = 3;
    run.strategy = Strategy::none;
    run.quiet_timers = quiet_timers;
    if (sessions) {
      run.sessions.emplace();
      run.sessions->budget_pence = 100;
    }
    std::uint64_t ran = 0;
    run.after_tick = [&](const Machine& m) { ran += m.last_tick() == TimerId::banktocredits; };
    EXPECT_EQ(simulate_one(run).games, 400u);
    return ran;
  };
  const std::uint64_t every = transfer_ticks_run(false, 0);
  EXPECT_GT(every, 100u);
  EXPECT_LT(transfer_ticks_run(false, ~std::uint64_t{0}) * 4, every);
  EXPECT_EQ(transfer_ticks_run(true, ~std::uint64_t{0}), transfer_ticks_run(true, 0));
  EXPECT_GT(transfer_ticks_run(true, 0), 100u);
}

// A started machine that nobody looks at, Start and the lamps' flashing off
// and nothing held: each test below sets what runs.
Machine unseen_between_games(std::uint64_t seed) {
  Machine m;
  StartOptions start;
  start.seed = seed;
  start_machine(m, start);
  m.pictures = false;
  m.disable(TimerId::butflash);
  m.disable(SlotId::start);
  m.held1 = m.held2 = m.held3 = Word::no;
  return m;
}

// A timer that runs alone has its quiet ticks counted when the machine steps.
// When its next tick that decides lies beyond the time asked for, the quiet
// ones up to that time are passed all the same: a slow reel's frames, stopped
// at every step of the way, leave what running every tick leaves.
TEST(QuietTicks, ALoneTimerStoppedShortOfItsNextTickThatDecides) {
  auto machine = [] {
    Machine m = unseen_between_games(7);
    m.reelspin_mode = 2;  // slow: eight frames before the stop
    m.anim_step = 1;
    m.enable(TimerId::reelspin1);
    return m;
  };
  Machine every = machine(), passing = machine();
  passing.pass_quiet_ticks_of(~std::uint64_t{0});
  for (Millis t = 10; t <= 2000; t += 30) {
    every.advance_to(t);
    passing.advance_to(t);
    ASSERT_EQ(differences(seen(every), seen(passing)), "") << "at " << t << " ms";
    ASSERT_EQ(every.now(), passing.now());
  }
  EXPECT_GT(passing.passed_ticks, 10u);
  EXPECT_NE(passing.reel1_pos, 0);  // the reels stopped on the way
}

// After many moves in a row the simulator runs the very next tick, quiet or
// not: step_one passes a deferred tick alone when it comes first, and runs
// the tick that decides when that does. A win's banner, bonus and payment
// taken one tick at a time match a machine that runs every tick.
TEST(QuietTicks, StepOneTakesTheVeryNextTickQuietOrNot) {
  auto machine = [] {
    Machine m = unseen_between_games(5);
    m.win_value = m.last_win = 1.4f;
    m.anim_step = 1;
    m.enable(TimerId::cash_win);
    return m;
  };
  Machine every = machine(), passing = machine();
  passing.pass_quiet_ticks_of(~std::uint64_t{0});
  ASSERT_NE(passing.scheduler.deferred_mask(), 0u);
  int quiet = 0;
  for (int k = 0; k < 120; ++k) {
    passing.defer_quiet_ticks();
    const bool deferred_first =
        passing.scheduler.deferred_mask() != 0 &&
        passing.scheduler.next_tick(static_cast<std::size_t>(
            std::countr_zero(passing.scheduler.deferred_mask()))) <= passing.next_due();
    quiet += deferred_first;
    ASSERT_EQ(every.step(60000), passing.step_one(60000)) << k;
    ASSERT_EQ(differences(seen(every), seen(passing)), "") << "tick " << k;
  }
  EXPECT_GT(quiet, 20);
  EXPECT_GT(every.money_out, 0);  // the payment came
}

}  // namespace
}  // namespace plindle::test
