#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>

#include <LinearMath/btAlignedAllocator.h>

#include "bench/GameBenchRun.h"
#include "engine/core/Scene.h"
#include "game/flow/GameManager.h"
#include "game/ice/IceMaster.h"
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

// A tap in the middle of the screen, down in the next frame and up in the one after: it starts
// a run; nothing steers after it.
void Tap(FloeRunner::GameSession& session) {
    session.Pointer().Down(270, 480);
    session.Step(kFrameTime);
    session.Pointer().Up(270, 480);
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
        floerunner::bench::GameBenchRun game("ice-field-bench", "scenes/Main",
                                             R"({"Level": )" + std::to_string(kLevel) + "}");
        FloeRunner::GameSession& session = game.Session();
        engine::core::Scene& scene = session.Scene();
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
        const auto frame = [&] { session.Step(kFrameTime); };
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
                session.Step(kFrameTime);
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
        frame();
        Tap(session);
        sail(false);
        // The first run's outcome, then the same level again.
        runWhile(GameManager::GameStatus::GameResultCounted, false, frame);
        manager->Restart();
        Tap(session);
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
