#pragma once

#include <optional>
#include <string>
#include <vector>

namespace floerunner {

/// What the command line asks of a run. See docs/cli.md.
struct Options {
    /// Resource path of the scene to load.
    std::string scene = "scenes/Main";
    bool headless = false;
    int frames = 0;  ///< 0: no limit
    /// Fixed frame time; without it a window runs on the clock and headless runs at 1/60 s.
    std::optional<float> dt;
    int width = 540;
    int height = 960;
    std::string screenshot;
    std::optional<unsigned> seed;
    std::string dataDir;
    std::string assetsOverlay;
    std::string input;
    std::string record;
    std::string dumpState;
    std::string trace;
    int traceEvery = 1;
    /// The level to start at (stored as the progress); none keeps the stored one.
    std::optional<int> level;
    /// The bot plays: it taps, steers and presses NEXT or RETRY as a player would.
    bool autoplay = false;
    /// Play one level with the bot and print what it cost (BenchmarkRun).
    bool benchmark = false;
    /// With `benchmark`: draw every frame offscreen and count the draw calls.
    bool draw = false;
    /// With `benchmark`: how many times the level is played.
    int repeats = 3;
    /// Check this level file and play it with the bot (tools/level_check).
    std::string checkLevel;
    /// With `checkLevel`: also play it without steering and this many times steered at random.
    int ramp = 0;
};

/// Outcome of reading the command line: options to run with, or an exit code (0 after --help,
/// 2 for a bad argument, with the one-line message already printed).
struct ParsedCommandLine {
    std::optional<Options> options;
    int exitCode = 0;
};

class CommandLine {
public:
    static ParsedCommandLine Parse(int argc, const char* const* argv);
};

}  // namespace floerunner
