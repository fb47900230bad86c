#include "tests/support/BulletAllocationCounter.h"

#include <cstdlib>

#include <LinearMath/btAlignedAllocator.h>

namespace floerunner::testing {

namespace {

thread_local std::size_t t_count = 0;

void* CountedAlloc(std::size_t size) {
    ++t_count;
    return std::malloc(size);
}

void Free(void* memory) {
    std::free(memory);
}

}  // namespace

BulletAllocationCounter::BulletAllocationCounter() : _start(t_count) {
    btAlignedAllocSetCustom(&CountedAlloc, &Free);
}

BulletAllocationCounter::~BulletAllocationCounter() {
    // Bullet's own allocator is malloc and free too, so memory keeps its owner either way.
    btAlignedAllocSetCustom(nullptr, nullptr);
}

std::size_t BulletAllocationCounter::Count() const {
    return t_count - _start;
}

void BulletAllocationCounter::Reset() {
    _start = t_count;
}

}  // namespace floerunner::testing
