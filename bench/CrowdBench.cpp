#include <benchmark/benchmark.h>

#include <array>
#include <vector>

#include "bench/GameBenchRun.h"
#include "bench/SteadyFrames.h"
#include "engine/assets/Instantiate.h"
#include "engine/assets/Resources.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/run/RunContext.h"
#include "game/crowd/Penguin.h"
#include "game/flow/GameConstants.h"
#include "game/flow/GameManager.h"

namespace {

using FloeRunner::Penguin;
using FloeRunner::PenguinAnimationType;

constexpr int kPenguins = 250;

// A full crowd of the shipped penguin, every one of them in a motion all the time: a motion that
// ends is followed at once by the next of the cycle, so the frames never rest.
void BM_PenguinsTick(benchmark::State& state) {
    floerunner::bench::GameBenchRun game("crowd-bench");
    engine::run::RunContext& run = game.Run();
    engine::core::Scene& scene = run.Scene();
    FloeRunner::GameManager::Instance(scene);

    constexpr std::array kCycle{PenguinAnimationType::ShakeFwd, PenguinAnimationType::Fly,
                                PenguinAnimationType::ShakeSide, PenguinAnimationType::Jump,
                                PenguinAnimationType::Joy};
    const engine::assets::Template& penguin =
        engine::assets::Resources::LoadTemplate("Prefabs/penguin");
    std::vector<Penguin*> penguins;
    for (int i = 0; i < kPenguins; ++i) {
        Penguin& p = *engine::assets::Instantiate(scene, penguin).GetComponent<Penguin>();
        p.Animate(kCycle[static_cast<std::size_t>(i) % kCycle.size()]);
        penguins.push_back(&p);
    }
    std::size_t next = 0;
    const auto keepMoving = [&] {
        for (Penguin* p : penguins) {
            if (!p->AnimationBlending()) {
                p->Animate(kCycle[next++ % kCycle.size()]);
            }
        }
    };

    // Only the scene's ticks: no drawing, sound or physics.
    engine::core::FrameLoop loop(scene);
    floerunner::bench::RunSteadyFrames(state, loop, keepMoving);
    benchmark::DoNotOptimize(penguins.back()->JumpProgress());
}
BENCHMARK(BM_PenguinsTick)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// The ship's full crowd laid out with the default penguin radius and dispersion.
void BM_GenerateCirclePositions(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(FloeRunner::GameConstants::GenerateCirclePositions(
            FloeRunner::GameConstants::MAX_ANIMALS_COUNT, 0.02f, 1.0f));
    }
}
BENCHMARK(BM_GenerateCirclePositions)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace
