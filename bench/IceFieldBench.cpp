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

// A tap in the middle of the screen, down in `frame` and up in the next (frames count from the
// loop's start): it starts a run; nothing steers after it.
engine::platform::InputScript TapAt(int frame) {
    std::istringstream text(std::to_string(frame) + " down 270 480\n" + std::to_string(frame + 1) +
                            " up 270 480\n");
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
    std::size_t measuredFrames = 0;
    std::size_t physicsAllocatingFrames = 0;
    btAlignedAllocSetCustom(&CountedPhysicsAlloc, &PhysicsFree);
    for (auto _ : state) {
        floerunner::bench::GameBenchRun game("ice-field-bench");
        engine::run::RunContext& run = game.Run();
        engine::platform::HeadlessInput input(TapAt(1));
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
        // Frames until the manager's status is (or, with `is` false, leaves) `status`.
        const auto runWhile = [&](GameManager::GameStatus status, bool is, const auto& eachFrame) {
            for (int frames = 0; (manager->Status() == status) == is && frames < kFrameLimit;
                 ++frames) {
                eachFrame();
            }
        };
        const auto frame = [&] { loop.RunFrame(kFrameTime); };
        // From the start tap to the end of the run; the measured one counts rows and allocations.
        const auto sail = [&](bool measured) {
            runWhile(GameManager::GameStatus::SessionActive, false, frame);
            floerunner::testing::AllocationCounter counter;
            const auto start = std::chrono::steady_clock::now();
            int frames = 0;
            runWhile(GameManager::GameStatus::SessionActive, true, [&] {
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
            });
            if (measured) {
                wall +=
                    std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
                simulated += frames * static_cast<double>(kFrameTime);
                measuredFrames += static_cast<std::size_t>(frames);
            }
        };
        sail(false);
        // The first run's outcome, then the same level again.
        runWhile(GameManager::GameStatus::GameResultCounted, false, frame);
        manager->Restart();
        input = engine::platform::HeadlessInput(TapAt(loop.FrameCount() + 1));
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
        benchmark::Counter(static_cast<double>(measuredFrames), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_IceLevelRun)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);

}  // namespace
