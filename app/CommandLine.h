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
