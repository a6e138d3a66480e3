// Engine benchmarks: the simulator's games of each strategy (games per second
// and ticks per game), a paid losing game, a paid game of the basic player,
// and one tick of each timer.
#include <benchmark/benchmark.h>

#include <vector>

#include "app/player.hpp"
#include "app/simulate.hpp"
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

// The simulator as `plindle-cli simulate --jobs 1` plays: ten thousand paid
// games a round on one machine, seed 1.
void BM_SimulatorGames(benchmark::State& state) {
  MachineRun run;
  run.games = 10000;
  run.seed = 1;
  run.strategy = state.range(0) == 0 ? Strategy::basic : Strategy::none;
  std::uint64_t games = 0, ticks = 0;
  for (auto _ : state) {
    SimulationResult r = simulate_one(run);
    games += r.games;
    ticks += r.ticks;
    benchmark::DoNotOptimize(r.tally.paid_games);
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(games));
  state.counters["games/s"] =
      benchmark::Counter(static_cast<double>(games), benchmark::Counter::kIsRate);
  state.counters["ticks/game"] = static_cast<double>(ticks) / static_cast<double>(games);
  state.SetLabel(std::string(strategy_name(run.strategy)));
}
BENCHMARK(BM_SimulatorGames)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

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
