// Engine benchmarks: a paid losing game, a paid game of the basic player,
// and one tick of each timer.
#include <benchmark/benchmark.h>

#include <vector>

#include "app/player.hpp"
#include "machine/front_end.hpp"
#include "machine/timer_dispatch.hpp"

namespace plindle {
namespace {

Machine& fresh(Machine& m) {
  StartOptions start;
  start.seed = 1;
  start_machine(m, start);
  m.money_in = 100;
  m.money_out = 80;
  m.hopper = 125;
  m.sound = Word::off;
  return m;
}

// Reels forced onto cherry, melon, pound; no hold offer and no nudges.
void BM_PaidLosingGame(benchmark::State& state) {
  Machine m;
  fresh(m);
  const std::vector<double> draws = {4.5 / 16, 5.5 / 16, 6.5 / 16, 1.5 / 6, 1.5 / 2};
  for (auto _ : state) {
    m.credits = 20;
    m.random.force(draws);
    m.click(SlotId::start);
    while (m.play_running()) m.step(INT64_MAX);
    benchmark::DoNotOptimize(m.reel3_pos);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PaidLosingGame);

// One paid game of the basic player, with whatever it wins, holds and nudges.
void BM_BasicPlayerGame(benchmark::State& state) {
  Machine m;
  fresh(m);
  Player player(Strategy::basic);
  for (auto _ : state) {
    std::uint64_t target = m.tally.paid_games + 1;
    for (;;) {
      if (m.tally.paid_games == target && Player::ready_for_game(m)) break;
      if (player.act(m) == Player::Act::nothing) m.step(INT64_MAX);
    }
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_BasicPlayerGame);

// One tick of a timer through the scheduler, with every other timer running.
void BM_TimerTick(benchmark::State& state) {
  auto id = static_cast<TimerId>(state.range(0));
  Machine m;
  fresh(m);
  for (std::size_t i = 0; i < kTimerCount; ++i) m.enable(static_cast<TimerId>(i));
  const TimerHandler handler = timer_handler(id);
  for (auto _ : state) {
    m.scheduler.begin_tick(static_cast<std::size_t>(id));
    handler(m);
    m.enable(id);
    benchmark::DoNotOptimize(m.anim_step);
  }
  state.SetLabel(std::string(timer_info(id).name));
}
BENCHMARK(BM_TimerTick)->DenseRange(0, static_cast<int>(kTimerCount) - 1);

// The scheduler's choice of the next timer with all of them running.
void BM_NextDue(benchmark::State& state) {
  Machine m;
  fresh(m);
  for (std::size_t i = 0; i < kTimerCount; ++i) m.enable(static_cast<TimerId>(i));
  for (auto _ : state) benchmark::DoNotOptimize(m.scheduler.next_due(INT64_MAX));
}
BENCHMARK(BM_NextDue);

}  // namespace
}  // namespace plindle

BENCHMARK_MAIN();
