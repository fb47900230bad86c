#pragma once

#include <benchmark/benchmark.h>

#include "engine/core/FrameLoop.h"
#include "tests/support/AllocationCounter.h"

namespace floerunner::bench {

/// Frame time of the benchmarks' frames.
constexpr float kFrameTime = 1.0f / 60.0f;

/// Warms the scene up (the first frames run Start and grow the scene's and the pools' lists),
/// then runs one frame per benchmark iteration, calling `afterFrame` after each frame, warm-up
/// included, and reports the timed frames' heap allocations as "allocs_per_frame".
template <class AfterFrame>
void RunSteadyFrames(benchmark::State& state, engine::core::FrameLoop& loop,
                     AfterFrame afterFrame) {
    constexpr int kWarmUpFrames = 5;
    for (int i = 0; i < kWarmUpFrames; ++i) {
        loop.RunFrame(kFrameTime);
        afterFrame();
    }
    floerunner::testing::AllocationCounter allocations;
    for (auto _ : state) {
        loop.RunFrame(kFrameTime);
        afterFrame();
    }
    state.counters["allocs_per_frame"] = benchmark::Counter(
        static_cast<double>(allocations.Count()), benchmark::Counter::kAvgIterations);
}

/// As above, with nothing between the frames.
inline void RunSteadyFrames(benchmark::State& state, engine::core::FrameLoop& loop) {
    RunSteadyFrames(state, loop, [] {});
}

}  // namespace floerunner::bench
