#pragma once

#include <cstddef>
#include <cstdlib>

#include <LinearMath/btAlignedAllocator.h>

#include "tests/support/AllocationCounter.h"

namespace floerunner::testing {

/// Routes Bullet's own heap use (btAlignedAlloc, not operator new) through AllocationCounter,
/// so that a count covers the physics library too.
inline void CountBulletAllocations() {
    btAlignedAllocSetCustom(
        [](std::size_t bytes) {
            AllocationCounter::Record(bytes);
            return std::malloc(bytes);
        },
        std::free);
}

}  // namespace floerunner::testing
