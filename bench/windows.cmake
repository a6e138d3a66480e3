# Benchmarks of the window program's parts (built with PLINDLE_BENCH and PLINDLE_WINDOWS).

# The image store: every named image drawn at 100% and at 200%.
add_executable(plindle-bench-images ${PROJECT_SOURCE_DIR}/bench/bench_images.cpp)
target_link_libraries(plindle-bench-images PRIVATE plindle_windows benchmark::benchmark)
