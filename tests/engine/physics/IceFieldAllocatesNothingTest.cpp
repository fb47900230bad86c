#include <gtest/gtest.h>

#include <cstddef>
#include <cstdlib>

#include <LinearMath/btAlignedAllocator.h>

#include "tests/engine/physics/IceField.h"
#include "tests/support/AllocationCounter.h"

namespace engine::physics {
namespace {

using floerunner::testing::AllocationCounter;

void* CountedAlloc(std::size_t bytes) {
    AllocationCounter::Record(bytes);
    return std::malloc(bytes);
}

TEST(IceFieldAllocatesNothingTest, SteadyStepsWithFallingPieces) {
    btAlignedAllocSetCustom(CountedAlloc, std::free);  // Bullet's own heap use counts too
    floerunner::testing::IceField field(100);
    for (int i = 0; i < 300; ++i) {  // long enough for pieces to fall out and start again
        field.Step();
    }
    AllocationCounter allocations;
    for (int i = 0; i < 200; ++i) {
        field.Step();
    }
    EXPECT_EQ(allocations.Count(), 0u);
    EXPECT_GT(field.World().TriggerPairCount(), 0);
}

}  // namespace
}  // namespace engine::physics
