#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <sstream>
#include <string>

#include <LinearMath/btAlignedAllocator.h>

#include "bench/GameBenchRun.h"
#include "engine/assets/Instantiate.h"
#include "engine/assets/Resources.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Scene.h"
#include "engine/platform/HeadlessInput.h"
#include "engine/platform/InputScript.h"
#include "engine/render/RenderSystem.h"
#include "engine/run/RunContext.h"
#include "game/flow/GameManager.h"
#include "game/ice/IceMaster.h"
#include "game/vantor/Saves.h"
#include "tests/support/AllocationCounter.h"

namespace {

using FloeRunner::GameManager;

constexpr float kFrameTime = 1.0f / 60.0f;
// The shipped level of length 250, with its spots, gates and hazards.
constexpr int kLevel = 1;
// Past the finish at the ship's speed of 1, with room to spare.
constexpr int kFrameLimit = 300 * 60;

// The physics library allocates through malloc, which the allocation counter does not see; its
// allocations are counted here, on the frame loop's thread.
std::size_t physicsAllocations = 0;
void* CountedPhysicsAlloc(std::size_t size) {
    ++physicsAllocations;
    return std::malloc(size);
}
void PhysicsFree(void* memory) {
    std::free(memory);
}

// A tap in the middle of the screen starts the run; nothing steers after it.
engine::platform::InputScript Tap() {
    std::istringstream text("1 down 270 480\n2 up 270 480\n");
    return engine::platform::InputScript::Parse(text, "tap");
}

// The whole shipped game, headless, for one level: the main scene with its ice field, the level
// with its hazards, the ship sailing it from the start tap to the end of the run. The first run
// warms the pool and the ice ring up; the second, after a restart, is the one measured.
void BM_IceLevelRun(benchmark::State& state) {
    double simulated = 0.0;
    double wall = 0.0;
    int mostRowsInAFrame = 0;
    std::size_t allocatingFrames = 0;
    std::size_t allocations = 0;
    std::size_t steadyFrames = 0;
    std::size_t physicsAllocatingFrames = 0;
    btAlignedAllocSetCustom(&CountedPhysicsAlloc, &PhysicsFree);
    for (auto _ : state) {
        floerunner::bench::GameBenchRun game("ice-field-bench");
        engine::run::RunContext& run = game.Run();
        engine::platform::HeadlessInput input(Tap());
        run.AddFrameSystems({&input});
        run.Drawing().SetDrawing(false);  // as a headless run that shows no frame
        Vantor::Saves::Saves::SetLevel(kLevel);
        engine::core::Scene& scene = run.Scene();
        engine::assets::InstantiateAll(scene,
                                       engine::assets::Resources::LoadTemplate("scenes/Main"));
        engine::core::FrameLoop& loop = run.Loop();
        GameManager* manager = GameManager::Current();
        auto* ice = scene.FindObjectOfType<FloeRunner::IceMaster>();
        if (!manager || !ice) {
            state.SkipWithError("the main scene has no game manager or no ice field");
            return;
        }
        // Frames until the run is over; the measured one counts rows and allocations.
        const auto sail = [&](bool measured) {
            while (manager->Status() != GameManager::GameStatus::SessionActive &&
                   loop.FrameCount() < kFrameLimit) {
                loop.RunFrame(kFrameTime);
            }
            floerunner::testing::AllocationCounter counter;
            const auto start = std::chrono::steady_clock::now();
            int frames = 0;
            while (manager->Status() == GameManager::GameStatus::SessionActive &&
                   frames < kFrameLimit) {
                const int rows = ice->IceLinesUsed();
                const std::size_t physics = physicsAllocations;
                counter.Reset();
                loop.RunFrame(kFrameTime);
                ++frames;
                if (measured) {
                    mostRowsInAFrame = std::max(mostRowsInAFrame, ice->IceLinesUsed() - rows);
                    allocations += counter.Count();
                    allocatingFrames += counter.Count() > 0 ? 1 : 0;
                    physicsAllocatingFrames += physicsAllocations != physics ? 1 : 0;
                }
            }
            if (measured) {
                wall +=
                    std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
                simulated += frames * static_cast<double>(kFrameTime);
                steadyFrames += static_cast<std::size_t>(frames);
            }
        };
        sail(false);
        // The first run's outcome, then the same level again.
        while (manager->Status() != GameManager::GameStatus::GameResultCounted &&
               loop.FrameCount() < 2 * kFrameLimit) {
            loop.RunFrame(kFrameTime);
        }
        manager->Restart();
        // The script's frames count from the loop's start: tap again on the next two frames.
        std::istringstream text(std::to_string(loop.FrameCount() + 1) + " down 270 480\n" +
                                std::to_string(loop.FrameCount() + 2) + " up 270 480\n");
        input = engine::platform::HeadlessInput(engine::platform::InputScript::Parse(text, "tap"));
        sail(true);
    }
    btAlignedAllocSetCustom(nullptr, nullptr);
    state.counters["physics_allocating_frames"] = benchmark::Counter(
        static_cast<double>(physicsAllocatingFrames), benchmark::Counter::kAvgIterations);
    state.counters["sim_per_wall"] = simulated / wall;
    state.counters["most_rows_per_frame"] = mostRowsInAFrame;
    state.counters["allocating_frames"] = benchmark::Counter(static_cast<double>(allocatingFrames),
                                                             benchmark::Counter::kAvgIterations);
    state.counters["allocs"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
    state.counters["frames"] =
        benchmark::Counter(static_cast<double>(steadyFrames), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_IceLevelRun)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
