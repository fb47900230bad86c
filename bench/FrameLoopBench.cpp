#include <benchmark/benchmark.h>

#include <string>

#include <glm/vec3.hpp>

#include "bench/SteadyFrames.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "tests/support/AllocationCounter.h"

namespace {

using engine::core::Component;
using engine::core::Event;
using engine::core::FrameLoop;
using engine::core::Object;
using engine::core::Scene;
using engine::core::Time;

constexpr int kObjects = 2000;

// Stands in for a typical game behaviour: reads the clock and moves its object a little.
class Drifter final : public Component {
public:
    explicit Drifter(float speed) : _velocity(0.1f * speed, 0.0f, speed) {}

protected:
    void Update() override {
        engine::core::Transform& t = GetTransform();
        t.SetLocalPosition(t.LocalPosition() + _velocity * Time::DeltaTime());
    }

private:
    glm::vec3 _velocity;
};

// Stands in for what waits in a pool or only holds data: it overrides no tick.
class Resting final : public Component {};

void AddDrifter(Scene& scene, int i) {
    scene.CreateGameObject("Drifter " + std::to_string(i))
        .AddComponent<Drifter>(1.0f + static_cast<float>(i % 7));
}

void BM_RunFrame(benchmark::State& state) {
    Scene scene;
    for (int i = 0; i < kObjects; ++i) {
        AddDrifter(scene, i);
    }
    FrameLoop loop(scene);
    floerunner::bench::RunSteadyFrames(state, loop);
}
BENCHMARK(BM_RunFrame)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

// A level with its pools filled: `ticking` drifters spread among `objects` in all, the rest
// resting, in turn on an active object, disabled, or pooled under an inactive root.
void BM_RunFrameAmongResting(benchmark::State& state) {
    const auto objects = static_cast<int>(state.range(0));
    const auto ticking = static_cast<int>(state.range(1));
    Scene scene;
    engine::core::GameObject& pool = scene.CreateGameObject("Pool");
    pool.SetActive(false);
    for (int i = 0; i < objects; ++i) {
        if (i % (objects / ticking) == 0) {
            AddDrifter(scene, i);
            continue;
        }
        switch (i % 3) {
            case 0:
                scene.CreateGameObject("Resting").AddComponent<Resting>();
                break;
            case 1:
                scene.CreateGameObject("Disabled").AddComponent<Resting>().SetEnabled(false);
                break;
            default:
                scene.CreateGameObject("Pooled", &pool.GetTransform()).AddComponent<Resting>();
                break;
        }
    }
    FrameLoop loop(scene);
    floerunner::bench::RunSteadyFrames(state, loop);
}
BENCHMARK(BM_RunFrameAmongResting)
    ->ArgNames({"objects", "ticking"})
    ->Args({250, 250})
    ->Args({5000, 250})
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// Derives from Object so that every raise also checks the handler's life token.
class Listener final : public Object {
public:
    void OnValue(int value) { _sum += value; }
    long long Sum() const { return _sum; }

private:
    long long _sum = 0;
};

void BM_EventRaise(benchmark::State& state) {
    constexpr int kHandlers = 8;
    Listener listeners[kHandlers];
    Event<int> event;
    for (Listener& l : listeners) {
        event.Add(&l, &Listener::OnValue);
    }

    floerunner::testing::AllocationCounter allocations;
    int value = 0;
    for (auto _ : state) {
        event.Raise(++value);
    }
    const auto count = static_cast<double>(allocations.Count());
    benchmark::DoNotOptimize(listeners[kHandlers - 1].Sum());

    state.counters["allocs_per_raise"] =
        benchmark::Counter(count, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_EventRaise)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
