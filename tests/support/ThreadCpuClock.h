#pragma once

#include <time.h>

namespace floerunner::testing {

/// The CPU time this thread has used, in microseconds: frames timed by it are not slowed by other
/// processes on the machine.
inline double ThreadCpuMicroseconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_nsec) / 1e3;
}

}  // namespace floerunner::testing
