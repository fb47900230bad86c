#pragma once

#include <cstddef>

namespace floerunner::testing {

/// Counts the heap allocations that Bullet makes through its own allocator (btAlignedAlloc, which
/// AllocationCounter does not see) on this thread while it is alive: it puts a counting hook in
/// Bullet's allocator and takes it out again when it goes.
class BulletAllocationCounter {
public:
    BulletAllocationCounter();
    ~BulletAllocationCounter();
    BulletAllocationCounter(const BulletAllocationCounter&) = delete;
    BulletAllocationCounter& operator=(const BulletAllocationCounter&) = delete;

    /// Allocations made on this thread since construction or the last Reset.
    std::size_t Count() const;
    void Reset();

private:
    std::size_t _start;
};

}  // namespace floerunner::testing
