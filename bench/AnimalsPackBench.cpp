#include <benchmark/benchmark.h>

#include <glm/vec3.hpp>

#include "bench/GameBenchRun.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/run/RunContext.h"
#include "game/crowd/AnimalsPack.h"
#include "game/crowd/Penguin.h"
#include "game/flow/GameManager.h"
#include "tests/support/AllocationCounter.h"

namespace {

using FloeRunner::AnimalsPack;
using FloeRunner::AnimalStatus;

constexpr int kWarmUpFrames = 5;
constexpr float kFrameTime = 1.0f / 60.0f;

// A crowd of the shipped penguin that never stops walking: whenever it has arrived it is sent
// back the other way. The penguins themselves are paused, so that the frame is the pack's work.
void BM_RepositioningPack(benchmark::State& state) {
    const auto count = static_cast<int>(state.range(0));
    floerunner::bench::GameBenchRun game("animals-pack-bench");
    engine::run::RunContext& run = game.Run();
    engine::core::Scene& scene = run.Scene();
    FloeRunner::GameManager::Instance(scene);

    AnimalsPack& pack = AnimalsPack::Create(scene, count, count, nullptr);
    float side = 1.0f;
    const auto keepWalking = [&] {
        if (pack.Status() != AnimalStatus::Repositioning) {
            side = -side;
            pack.RepositionAll(pack.GetTransform().Position() + glm::vec3(side, 0.0f, 0.0f));
        }
    };

    // Only the scene's ticks: no drawing, sound or physics.
    engine::core::FrameLoop loop(scene);
    for (int i = 0; i < kWarmUpFrames; ++i) {
        keepWalking();
        loop.RunFrame(kFrameTime);
    }
    // After the manager's start, which unpauses everyone.
    for (const auto& penguin : pack.Animals()) {
        penguin->SetPause(true);
    }
    floerunner::testing::AllocationCounter allocations;
    for (auto _ : state) {
        keepWalking();
        loop.RunFrame(kFrameTime);
    }
    const auto allocs = static_cast<double>(allocations.Count());
    benchmark::DoNotOptimize(pack.Animals().back()->GetTransform().LocalPosition());
    state.counters["allocs_per_frame"] =
        benchmark::Counter(allocs, benchmark::Counter::kAvgIterations);
    state.SetComplexityN(count);
}
BENCHMARK(BM_RepositioningPack)
    ->ArgName("count")
    ->Arg(25)
    ->Arg(50)
    ->Arg(100)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
