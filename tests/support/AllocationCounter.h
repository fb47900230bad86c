#pragma once

#include <cstddef>

namespace floerunner::testing {

/// Counts heap allocations made through the global operator new while it is alive, so that a test
/// or benchmark can show that a stretch of frames allocates nothing. Linking this file replaces the
/// global allocation functions of the program with counting ones.
class AllocationCounter {
public:
    AllocationCounter();
    ~AllocationCounter();
    AllocationCounter(const AllocationCounter&) = delete;
    AllocationCounter& operator=(const AllocationCounter&) = delete;

    /// Allocations made on this thread since construction or the last Reset.
    std::size_t Count() const;
    /// Bytes requested by those allocations.
    std::size_t Bytes() const;
    void Reset();

    /// Records an allocation made by another allocator (a library's own hook) as if through new.
    static void Record(std::size_t bytes);

private:
    std::size_t _startCount;
    std::size_t _startBytes;
};

}  // namespace floerunner::testing
