#pragma once

#include <optional>
#include <string>
#include <vector>

namespace floerunner {

/// What the command line asks of a run. See docs/cli.md.
struct Options {
    bool headless = false;
    int frames = 0;  ///< 0: no limit
    float dt = 1.0f / 60.0f;
    std::optional<unsigned> seed;
    std::string dataDir;
    std::string assetsOverlay;
    std::string input;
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
