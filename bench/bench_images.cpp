// Benchmarks of the image store: drawing every named image, and the side screens' artwork, on a
// fresh store at 100% and at 200% zoom.
#include <benchmark/benchmark.h>

#include <QGuiApplication>

#include "windows/art/image_store.hpp"

namespace {

void build(benchmark::State& state, const std::initializer_list<double>& zooms) {
  for (auto _ : state) {
    plindle::ImageStore store;  // fresh: nothing of an earlier build is reused
    for (double zoom : zooms) {
      QString error;
      if (!store.build(zoom, 1.0, &error)) {
        state.SkipWithError(error.toUtf8().constData());
        return;
      }
    }
    benchmark::DoNotOptimize(store.pixmap(plindle::Image::title).cacheKey());
  }
}

void BM_BuildStore100(benchmark::State& state) {
  build(state, {1.0});
}
void BM_BuildStore200(benchmark::State& state) {
  build(state, {2.0});
}
// What the window needs at start-up and at a change of zoom: both scales.
void BM_BuildStore100And200(benchmark::State& state) {
  build(state, {1.0, 2.0});
}

BENCHMARK(BM_BuildStore100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuildStore200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuildStore100And200)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // No display needed: the images are drawn in memory.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
