#include "engine/platform/FramePacer.h"

#include <thread>

namespace engine::platform {

FramePacer::Clock::time_point FramePacer::WaitForFrame(int framesPerSecond) {
    Clock::time_point now = Clock::now();
    if (framesPerSecond <= 0) {
        _next = now;
        return now;
    }
    const auto period = std::chrono::duration_cast<Clock::duration>(
        std::chrono::duration<double>(1.0 / framesPerSecond));
    if (now < _next) {
        std::this_thread::sleep_until(_next);
        now = Clock::now();
    }
    // On schedule, the next start is one period after this one was due, so an early or late
    // wake-up does not shift every frame after it; more than a frame behind, start afresh.
    _next = now - _next < period ? _next + period : now + period;
    return now;
}

}  // namespace engine::platform
