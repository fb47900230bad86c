/*
 * Replaces the program's global operator new and delete with versions that count. Every form of
 * new goes through CountedAlloc, which adds to two totals of the calling thread; delete leaves
 * them alone, so they only grow. An AllocationCounter remembers the totals at its start and
 * subtracts them when asked, so several can overlap, but each must be read on the thread that made
 * it.
 */
#include "tests/support/AllocationCounter.h"

#include <cstdlib>
#include <new>

// Per-thread totals: a benchmark's own timer thread must not show up in the frame loop's count.
namespace {
thread_local std::size_t t_count = 0;
thread_local std::size_t t_bytes = 0;

void* CountedAlloc(std::size_t size, std::size_t alignment) {
    // Counted before the allocation, with the size as requested: neither the padding below nor a
    // failure changes the totals.
    ++t_count;
    t_bytes += size;
    if (size == 0) {
        // malloc(0) may return null, which would look like a failure, while new must return a real
        // pointer.
        size = 1;
    }
    // aligned_alloc wants a multiple of the alignment: 100 bytes at 64 become 128.
    void* p = alignment > alignof(std::max_align_t)
                  ? std::aligned_alloc(alignment, (size + alignment - 1) / alignment * alignment)
                  : std::malloc(size);
    if (!p) {
        throw std::bad_alloc();
    }
    return p;
}
}  // namespace

void* operator new(std::size_t size) {
    return CountedAlloc(size, alignof(std::max_align_t));
}
void* operator new[](std::size_t size) {
    return CountedAlloc(size, alignof(std::max_align_t));
}
void* operator new(std::size_t size, std::align_val_t al) {
    return CountedAlloc(size, static_cast<std::size_t>(al));
}
void* operator new[](std::size_t size, std::align_val_t al) {
    return CountedAlloc(size, static_cast<std::size_t>(al));
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        // CountedAlloc throws on failure, and an exception leaving a noexcept function would end
        // the program.
        return CountedAlloc(size, alignof(std::max_align_t));
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return CountedAlloc(size, alignof(std::max_align_t));
    } catch (...) {
        return nullptr;
    }
}
void operator delete(void* p) noexcept {
    // free fits memory from both malloc and aligned_alloc.
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}

namespace floerunner::testing {

AllocationCounter::AllocationCounter() : _startCount(t_count), _startBytes(t_bytes) {}
AllocationCounter::~AllocationCounter() = default;

std::size_t AllocationCounter::Count() const {
    return t_count - _startCount;
}
std::size_t AllocationCounter::Bytes() const {
    return t_bytes - _startBytes;
}

void AllocationCounter::Reset() {
    // Moves only this counter's baseline; others on the thread keep theirs.
    _startCount = t_count;
    _startBytes = t_bytes;
}

void AllocationCounter::Record(std::size_t bytes) {
    ++t_count;
    t_bytes += bytes;
}

}  // namespace floerunner::testing
