// The scheduler in virtual and real time, and the machine's timer table.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "ground/machine.hpp"
#include "ground/timers.hpp"
#include "machine/rules.hpp"
#include "machine/timer_dispatch.hpp"
#include "platform/scheduler.hpp"

namespace plindle {
namespace {

using Tick = std::pair<std::size_t, Millis>;  // timer, time of its tick

// Drives a scheduler the way the machine does: every tick due up to and
// including `t`, in order, each with an optional handler.
template <std::size_t N>
struct Driver {
  explicit Driver(const std::array<Millis, N>& intervals) : s(intervals) {}

  void advance_to(Millis t) {
    while (auto id = s.next_due(t)) {
      s.begin_tick(*id);
      ticks.emplace_back(*id, s.now());
      if (on_tick) on_tick(*id);
    }
    s.set_now(t);
  }

  Scheduler<N> s;
  std::vector<Tick> ticks;
  std::function<void(std::size_t)> on_tick;
};

TEST(Scheduler, FirstTickComesOneIntervalAfterEnabling) {
  Driver<2> d({100, 30});
  d.advance_to(40);
  d.s.enable(0);
  d.s.enable(1);
  EXPECT_EQ(d.s.due(0), 140);
  EXPECT_EQ(d.s.due(1), 70);
  d.advance_to(139);
  EXPECT_EQ(d.ticks, (std::vector<Tick>{{1, 70}, {1, 100}, {1, 130}}));
}

TEST(Scheduler, TicksDueExactlyAtTheEndOfAnAdvanceRun) {
  Driver<1> d({50});
  d.s.enable(0);
  d.advance_to(49);
  EXPECT_TRUE(d.ticks.empty());
  EXPECT_EQ(d.s.now(), 49);
  d.advance_to(100);
  EXPECT_EQ(d.ticks, (std::vector<Tick>{{0, 50}, {0, 100}}));
  EXPECT_EQ(d.s.now(), 100);
}

TEST(Scheduler, TimersDueTogetherTickInTableOrder) {
  // Timer 2 is enabled first and timer 0 last: the order of enabling does not
  // matter, only the table order.
  Driver<3> d({100, 50, 100});
  d.s.enable(2);
  d.s.enable(1);
  d.s.enable(0);
  d.advance_to(200);
  EXPECT_EQ(d.ticks,
            (std::vector<Tick>{
                {1, 50}, {0, 100}, {1, 100}, {2, 100}, {1, 150}, {0, 200}, {1, 200}, {2, 200}}));
}

TEST(Scheduler, EnablingARunningTimerChangesNothing) {
  Driver<1> d({50});
  d.s.enable(0);
  d.advance_to(30);
  d.s.enable(0);
  EXPECT_EQ(d.s.due(0), 50);
  d.advance_to(100);
  EXPECT_EQ(d.ticks, (std::vector<Tick>{{0, 50}, {0, 100}}));
}

TEST(Scheduler, DisableThenEnableStartsAFreshInterval) {
  Driver<1> d({50});
  d.s.enable(0);
  d.advance_to(30);
  d.s.disable(0);
  EXPECT_FALSE(d.s.enabled(0));
  d.s.enable(0);
  d.advance_to(100);
  EXPECT_EQ(d.ticks, (std::vector<Tick>{{0, 80}}));
}

TEST(Scheduler, TimerEnabledByATickStartsOneIntervalAfterThatTick) {
  // Timer 0 hands over to timer 1 on its first tick, as the reel timers do;
  // timer 1's first tick falls inside the same advance run.
  Driver<2> d({50, 50});
  d.on_tick = [&](std::size_t id) {
    if (id == 0) {
      d.s.disable(0);
      d.s.enable(1);
    }
  };
  d.s.enable(0);
  d.advance_to(100);
  EXPECT_EQ(d.ticks, (std::vector<Tick>{{0, 50}, {1, 100}}));
  EXPECT_FALSE(d.s.enabled(0));
  EXPECT_EQ(d.s.due(1), 150);
}

TEST(Scheduler, TimerDisabledByAnEarlierTickOfTheSameMomentDoesNotTick) {
  Driver<2> d({100, 100});
  d.on_tick = [&](std::size_t id) {
    if (id == 0) d.s.disable(1);
  };
  d.s.enable(0);
  d.s.enable(1);
  d.advance_to(100);
  EXPECT_EQ(d.ticks, (std::vector<Tick>{{0, 100}}));
}

// Deferred ticks keep their places: the timer's next tick comes after them,
// and those before another timer's tick are counted in table order at a
// shared moment.
TEST(Scheduler, DeferredTicksKeepTheirPlacesInTime) {
  Scheduler<3> s(std::array<Millis, 3>{50, 100, 30});
  s.enable(0);
  s.enable(1);
  s.defer(1, 3);  // ticks at 100, 200 and 300 deferred: the next runs at 400
  EXPECT_EQ(s.next_due(1000), std::optional<std::size_t>{0});
  EXPECT_EQ(s.due(1), 400);
  EXPECT_EQ(s.next_tick(1), 100);
  EXPECT_EQ(s.deferred_before(1, 99, 0), 0);
  EXPECT_EQ(s.deferred_before(1, 200, 0), 1);  // timer 0 ticks first at 200
  EXPECT_EQ(s.deferred_before(1, 200, 2), 2);  // timer 2 after
  EXPECT_EQ(s.deferred_before(1, 400, 1), 3);  // its own tick comes after them all
  s.enable(2);
  s.defer(2, 3);  // ticks at 30, 60 and 90 deferred
  EXPECT_EQ(s.first_deferred(), 2u);
  s.pass(2, 3);
  EXPECT_EQ(s.first_deferred(), 1u);
  s.pass(1, 2);
  EXPECT_EQ(s.now(), 0);  // the clock is the owner's to move
  EXPECT_EQ(s.deferred(1), 1);
  EXPECT_EQ(s.next_tick(1), 300);
  // Deferring anew counts from the next tick; 0 brings it back.
  s.defer(1, 0);
  EXPECT_EQ(s.due(1), 300);
  EXPECT_EQ(s.deferred_mask(), 0u);
  s.defer(1, 2);
  s.disable(1);
  EXPECT_EQ(s.deferred_mask(), 0u);
  EXPECT_EQ(s.first_deferred(), 3u);  // none
  s.set_now(200);
  s.enable(1);
  EXPECT_EQ(s.due(1), 300);  // one interval from now, nothing deferred
}

TEST(Scheduler, RealTimeLaggardTicksOnceAndReschedulesFromNow) {
  Scheduler<1> s(std::array<Millis, 1>{50});
  s.enable(0);
  // Slightly late: the cadence is kept.
  s.begin_tick_realtime(0, 60);
  EXPECT_EQ(s.now(), 60);
  EXPECT_EQ(s.due(0), 100);
  // Far behind (several intervals missed): one tick, the next one interval from now.
  s.begin_tick_realtime(0, 330);
  EXPECT_EQ(s.now(), 330);
  EXPECT_EQ(s.due(0), 380);
}

TEST(MachineClock, PumpInRealTimeRunsEachDueTimerOnce) {
  Machine m;
  m.rules = &machine_rules();
  m.reelspin_mode = 2;
  m.anim_step = 1;
  m.held1 = m.held2 = m.held3 = Word::no;
  m.dont_hold_advice = Word::false_;
  m.enable(TimerId::reelspin1);
  m.pump_realtime(1000);  // twenty intervals late
  EXPECT_EQ(m.anim_step, 2);
  EXPECT_EQ(m.now(), 1000);
  EXPECT_EQ(m.scheduler.due(static_cast<std::size_t>(TimerId::reelspin1)), 1050);
}

// Every timer has a handler of its own: none missing, none run for another.
TEST(TimerTable, EveryTimerHasAHandlerOfItsOwn) {
  std::set<TimerHandler> seen;
  for (std::size_t i = 0; i < kTimerCount; ++i) {
    const std::string_view name = timer_info(static_cast<TimerId>(i)).name;
    EXPECT_NE(kTimerHandlers[i], nullptr) << name;
    EXPECT_TRUE(seen.insert(kTimerHandlers[i]).second) << name << " shares its handler";
  }
}

// Each tick records its timer and the time, in place of the machine's rules.
std::vector<std::pair<TimerId, Millis>> heard_ticks;
template <std::size_t I>
void record_tick(Machine& m) {
  heard_ticks.emplace_back(static_cast<TimerId>(I), m.now());
}
template <std::size_t... I>
constexpr std::array<void (*)(Machine&), kTimerCount> recorders(std::index_sequence<I...>) {
  return {record_tick<I>...};
}
constexpr auto kRecorders = recorders(std::make_index_sequence<kTimerCount>());

// The machine's clock ticks each timer at its interval in ms, as `wait` in
// the console runs them; ticks due together come in this order, butflash
// first, whatever the order they were enabled in.
TEST(TimerTable, TheMachineTicksEachTimerAtItsInterval) {
  const std::vector<std::pair<std::string, Millis>> timers = {
      {"butflash", 150},          {"reelspin1", 50},      {"reelspin2", 50},
      {"reelspin3", 50},          {"spinreel1", 50},      {"spinreel2", 50},
      {"spinreel3", 50},          {"start_spin_in", 100}, {"banktocredits", 100},
      {"wintobank", 80},          {"bonus_win", 250},     {"cash_win", 55},
      {"start_repeatchance", 50}, {"yes_no", 100},        {"yes_no2", 100},
      {"start_winstreak", 120},   {"redstreak", 100},     {"bluestreak", 100},
      {"mixedstreak", 100},       {"nudgetimer", 150},    {"addnudges", 350},
      {"nudge_text", 400},        {"skill_nudges", 200},  {"pseudo_nudges", 100},
      {"percentagetimer", 500},   {"Timer1", 200},
  };
  ASSERT_EQ(timers.size(), kTimerCount);
  EXPECT_FALSE(timer_by_name("reelspin4"));
  const Rules ticks_only{nullptr, nullptr, nullptr, nullptr, kRecorders, nullptr};
  Machine m;
  m.rules = &ticks_only;
  for (auto t = timers.rbegin(); t != timers.rend(); ++t) {
    auto id = timer_by_name(t->first);
    ASSERT_TRUE(id) << t->first;
    m.enable(*id);
  }
  heard_ticks.clear();
  const Millis until = 1200;
  m.advance_to(until);
  // What the list above says: by time, ties in its order.
  std::vector<std::tuple<Millis, std::size_t, TimerId>> due;
  for (std::size_t i = 0; i < timers.size(); ++i)
    for (Millis at = timers[i].second; at <= until; at += timers[i].second)
      due.emplace_back(at, i, *timer_by_name(timers[i].first));
  std::sort(due.begin(), due.end());
  std::vector<std::pair<TimerId, Millis>> expected;
  for (const auto& [at, i, id] : due) expected.emplace_back(id, at);
  const auto [heard, wanted] =
      std::mismatch(heard_ticks.begin(), heard_ticks.end(), expected.begin(), expected.end());
  if (heard != heard_ticks.end() || wanted != expected.end())
    ADD_FAILURE() << "tick " << (heard - heard_ticks.begin()) << ": heard "
                  << (heard != heard_ticks.end() ? std::string(timer_info(heard->first).name) +
                                                       " at " + std::to_string(heard->second)
                                                 : "nothing")
                  << ", expected "
                  << (wanted != expected.end() ? std::string(timer_info(wanted->first).name) +
                                                     " at " + std::to_string(wanted->second)
                                               : "nothing");
}

}  // namespace
}  // namespace plindle
