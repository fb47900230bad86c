#pragma once

#include <cstddef>
#include <iosfwd>
#include <optional>
#include <vector>

#include "app/CommandLine.h"
#include "bot/Bot.h"
#include "game/GameSession.h"

namespace floerunner {

/// `--benchmark`: plays one level headless (or drawn offscreen with `--draw`) with the bot on a
/// fixed frame time, from its start tap to its end window or `--frames`, and writes one JSON
/// object of what it cost: speed, each frame's CPU, the allocations of the steady frames (while
/// the run is on, through new and through Bullet's allocator), draw calls, peak memory, and the
/// level's result. It plays the level `repeats` times, the same frames each time, and takes each
/// frame's time at its cheapest and the speed of the fastest pass, so that what the machine does
/// meanwhile weighs little. docs/cli.md describes each field.
class BenchmarkRun {
public:
    explicit BenchmarkRun(Options options);

    /// Runs it and writes the JSON object to `out`; 0 on success, 2 (after one line on stderr)
    /// for a bad file or argument.
    int Run(std::ostream& out);

private:
    // One play of the level; a frame's time is kept whether it is steady or not.
    struct Pass {
        std::vector<double> frameTimes;
        std::vector<bool> steady;
        std::size_t newAllocations = 0;
        std::size_t newFrames = 0;
        std::size_t bulletAllocations = 0;
        std::size_t bulletFrames = 0;
        double drawCalls = 0.0;
        double wall = 0.0;
        /// Wall time of the steady frames alone (the bot's looks included).
        double steadyWall = 0.0;
        bot::RunResult result;
    };
    // Nothing when the session cannot open (said on stderr).
    static std::optional<Pass> Play(const FloeRunner::GameSession::Options& options, float dt,
                                    int cap);

    Options _options;
};

}  // namespace floerunner
