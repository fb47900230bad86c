#pragma once

#include <chrono>

namespace engine::platform {

/// Keeps a loop at a steady rate, measured from the start of one frame to the start of the next,
/// for a window whose display does not wait for its refresh. A frame that ran late starts the
/// count afresh instead of racing to catch up.
class FramePacer {
public:
    using Clock = std::chrono::steady_clock;

    /// Waits until the next frame may start at `framesPerSecond` (none at 0 or below), and
    /// returns the time it starts.
    Clock::time_point WaitForFrame(int framesPerSecond);

private:
    Clock::time_point _next{};
};

}  // namespace engine::platform
