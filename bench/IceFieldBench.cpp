#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "bench/GameBenchRun.h"
#include "engine/core/Scene.h"
#include "game/crowd/AnimalsPoint.h"
#include "game/crowd/Multiplier.h"
#include "game/flow/GameConstants.h"
#include "game/flow/GameManager.h"
#include "game/ice/IceMaster.h"
#include "game/ship/PlayerController.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/BulletAllocationCounter.h"
#include "tests/support/ThreadCpuClock.h"

namespace {

using FloeRunner::GameManager;

constexpr float kFrameTime = 1.0f / 60.0f;
// The shipped level of length 250, with its spots, gates and hazards.
constexpr int kLevel = 1;
// Past the finish at the ship's speed of 1, with room to spare.
constexpr int kFrameLimit = 300 * 60;

// A tap in the middle of the screen, down in the next frame and up in the one after: it starts
// a run.
void Tap(FloeRunner::GameSession& session) {
    session.Pointer().Down(270, 480);
    session.Step(kFrameTime);
    session.Pointer().Up(270, 480);
}

// Steers as a player who takes every spot and gate would: before each one, a flick across the
// screen in a single frame puts the ship's target where it lies (a travel of the whole width
// moves the target by 1, the road's edges are at -1 and 1, ROAD_WIDTH apart from the middle).
class Pilot {
public:
    explicit Pilot(const engine::core::Scene& scene) {
        for (const auto* spot : scene.FindObjectsOfType<FloeRunner::AnimalsPoint>()) {
            _marks.push_back(spot->GetTransform().Position());
        }
        for (const auto* gate : scene.FindObjectsOfType<FloeRunner::Multiplier>()) {
            _marks.push_back(gate->GetTransform().Position());
        }
        std::sort(_marks.begin(), _marks.end(),
                  [](const glm::vec3& a, const glm::vec3& b) { return a.z < b.z; });
    }

    /// Called before each frame of the run: lines the ship up with the next mark ahead.
    void Steer(FloeRunner::GameSession& session, float shipZ) {
        if (_releaseAt >= 0.0f) {
            session.Pointer().Up(_releaseAt, kY);
            _releaseAt = -1.0f;
            return;
        }
        while (_next < _marks.size() && _marks[_next].z < shipZ) {
            ++_next;
        }
        if (_next == _marks.size()) {
            return;
        }
        const float want =
            std::clamp(_marks[_next].x / FloeRunner::GameConstants::ROAD_WIDTH, -1.0f, 1.0f);
        if (std::abs(want - _target) < 0.05f) {
            return;
        }
        const float from = 270.0f - 135.0f * (want - _target);
        const float to = from + 540.0f * (want - _target);
        session.Pointer().Down(from, kY);
        session.Pointer().Move(to, kY);
        _releaseAt = to;
        _target = want;
    }

private:
    static constexpr float kY = 600.0f;
    std::vector<glm::vec3> _marks;
    std::size_t _next = 0;
    float _target = 0.0f;
    float _releaseAt = -1.0f;
};

// The whole shipped game, headless, on one core, for the second level with its ice field, spots,
// gates and hazards: a player's first run from its start tap to its end, steering through every
// spot and gate. Each frame's game and physics CPU time is taken; the worst frame is set against
// the median, and the frames that allocate (through new, and inside Bullet) are counted.
void BM_IceLevelRun(benchmark::State& state) {
    double simulated = 0.0;
    double cpu = 0.0;
    int mostRowsInAFrame = 0;
    std::size_t allocatingFrames = 0;
    std::size_t allocations = 0;
    std::size_t measuredFrames = 0;
    std::size_t physicsAllocatingFrames = 0;
    // Room for every frame: the benchmark's own list must not show up in the count.
    std::vector<double> frameTimes;
    frameTimes.reserve(static_cast<std::size_t>(kFrameLimit) * state.max_iterations);
    floerunner::testing::BulletAllocationCounter physicsCounter;
    for (auto _ : state) {
        floerunner::bench::GameBenchRun game("ice-field-bench", "scenes/Main",
                                             R"({"Level": )" + std::to_string(kLevel) + "}");
        FloeRunner::GameSession& session = game.Session();
        engine::core::Scene& scene = session.Scene();
        GameManager* manager = GameManager::Current();
        auto* ice = scene.FindObjectOfType<FloeRunner::IceMaster>();
        auto* ship = scene.FindObjectOfType<FloeRunner::PlayerController>();
        if (!manager || !ice || !ship) {
            state.SkipWithError("the main scene has no game manager, ship or ice field");
            return;
        }
        session.Step(kFrameTime);
        Tap(session);
        session.RunUntil(
            [&] { return manager->Status() == GameManager::GameStatus::SessionActive; }, 10,
            kFrameTime);
        Pilot pilot(scene);
        floerunner::testing::AllocationCounter counter;
        for (int frame = 0;
             manager->Status() == GameManager::GameStatus::SessionActive && frame < kFrameLimit;
             ++frame) {
            pilot.Steer(session, ship->GetTransform().Position().z);
            const int rows = ice->IceLinesUsed();
            counter.Reset();
            physicsCounter.Reset();
            const double start = floerunner::testing::ThreadCpuMicroseconds();
            session.Step(kFrameTime);
            const double took = floerunner::testing::ThreadCpuMicroseconds() - start;
            allocations += counter.Count();
            allocatingFrames += counter.Count() > 0 ? 1 : 0;
            physicsAllocatingFrames += physicsCounter.Count() > 0 ? 1 : 0;
            cpu += took;
            frameTimes.push_back(took);
            mostRowsInAFrame = std::max(mostRowsInAFrame, ice->IceLinesUsed() - rows);
            simulated += static_cast<double>(kFrameTime);
            ++measuredFrames;
        }
    }
    std::sort(frameTimes.begin(), frameTimes.end());
    const double median = frameTimes.empty() ? 0.0 : frameTimes[frameTimes.size() / 2];
    const double worst = frameTimes.empty() ? 0.0 : frameTimes.back();
    const auto perRun = [](double value) {
        return benchmark::Counter(value, benchmark::Counter::kAvgIterations);
    };
    state.counters["sim_per_cpu"] = simulated / (cpu / 1e6);
    state.counters["median_frame_us"] = median;
    state.counters["worst_frame_us"] = worst;
    state.counters["worst_per_median"] = median > 0.0 ? worst / median : 0.0;
    state.counters["most_rows_per_frame"] = mostRowsInAFrame;
    state.counters["allocating_frames"] = perRun(static_cast<double>(allocatingFrames));
    state.counters["physics_allocating_frames"] =
        perRun(static_cast<double>(physicsAllocatingFrames));
    state.counters["allocs"] = perRun(static_cast<double>(allocations));
    state.counters["frames"] = perRun(static_cast<double>(measuredFrames));
}
BENCHMARK(BM_IceLevelRun)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);

}  // namespace
