#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdlib>

#include "tests/engine/physics/CountBulletAllocations.h"
#include "tests/engine/physics/IceField.h"
#include "tests/support/AllocationCounter.h"

namespace {

using floerunner::testing::AllocationCounter;
using floerunner::testing::IceField;

// One physics step of the ice field with 400 falling pieces, after the pair caches have grown.
void RunIceField(benchmark::State& state, IceField::Respawn respawn) {
    floerunner::testing::CountBulletAllocations();  // Bullet's own heap use counts too
    IceField field(400, respawn);
    for (int i = 0; i < 500; ++i) {
        field.Step();
    }
    AllocationCounter allocations;
    for (auto _ : state) {
        field.Step();
    }
    const auto count = static_cast<double>(allocations.Count());
    benchmark::DoNotOptimize(field.World().TriggerPairCount());
    state.counters["allocs_per_step"] =
        benchmark::Counter(count, benchmark::Counter::kAvgIterations);
    state.counters["trigger_pairs"] = field.World().TriggerPairCount();
}

// Pieces that fall out are moved back to where they started.
void BM_PhysicsStep(benchmark::State& state) {
    RunIceField(state, IceField::Respawn::Teleport);
}
BENCHMARK(BM_PhysicsStep)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// Pieces that fall out are parked for a step and handed out again, as the game's pool does
// (a few in every step).
void BM_PhysicsStepPooled(benchmark::State& state) {
    RunIceField(state, IceField::Respawn::Pool);
}
BENCHMARK(BM_PhysicsStepPooled)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace
