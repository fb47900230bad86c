#pragma once

#include <iosfwd>

#include "app/CommandLine.h"

namespace floerunner {

/// `--benchmark`: plays one level headless (or drawn offscreen with `--draw`) with the bot on a
/// fixed frame time, from its start tap to its end window or `--frames`, and writes one JSON
/// object of what it cost: speed, each frame's CPU, the allocations of the steady frames (while
/// the run is on, through new and through Bullet's allocator), draw calls, peak memory, and the
/// level's result. docs/cli.md describes each field.
class BenchmarkRun {
public:
    explicit BenchmarkRun(Options options);

    /// Runs it and writes the JSON object to `out`; 0 on success, 2 (after one line on stderr)
    /// for a bad file or argument.
    int Run(std::ostream& out);

private:
    Options _options;
};

}  // namespace floerunner
