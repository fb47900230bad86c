#include <gtest/gtest.h>

#include <cstddef>
#include <cstdlib>

#include "tests/engine/physics/CountBulletAllocations.h"
#include "tests/engine/physics/IceField.h"
#include "tests/support/AllocationCounter.h"

namespace engine::physics {
namespace {

using floerunner::testing::AllocationCounter;
using floerunner::testing::IceField;

TEST(IceFieldAllocatesNothingTest, SteadyStepsWithFallingPieces) {
    floerunner::testing::CountBulletAllocations();  // Bullet's own heap use counts too
    const struct {
        const char* what;
        IceField::Respawn respawn;
    } cases[] = {
        {"pieces moved back", IceField::Respawn::Teleport},
        {"pieces parked and handed out again", IceField::Respawn::Pool},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        IceField field(100, c.respawn);
        for (int i = 0; i < 300; ++i) {  // long enough for pieces to fall out and start again
            field.Step();
        }
        AllocationCounter allocations;
        for (int i = 0; i < 200; ++i) {  // and for every piece to do so once more
            field.Step();
        }
        EXPECT_EQ(allocations.Count(), 0u);
        EXPECT_GT(field.World().TriggerPairCount(), 0);
    }
}

}  // namespace
}  // namespace engine::physics
