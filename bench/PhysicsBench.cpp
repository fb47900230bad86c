#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdlib>

#include "tests/engine/physics/CountBulletAllocations.h"
#include "tests/engine/physics/IceField.h"
#include "tests/support/AllocationCounter.h"

namespace {

using floerunner::testing::AllocationCounter;

// One physics step of the ice field with 400 falling pieces, after the pair caches have grown.
void BM_PhysicsStep(benchmark::State& state) {
    floerunner::testing::CountBulletAllocations();  // Bullet's own heap use counts too
    floerunner::testing::IceField field(400);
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
BENCHMARK(BM_PhysicsStep)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace
