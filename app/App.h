#pragma once

#include <string>

#include "app/CommandLine.h"

namespace floerunner {

/// The floerunner program: opens a game session as the options ask, steps it (paced to the
/// display on the clock, or as fast as it can on a fixed frame time), then closes it the normal
/// way (quit hooks, stored settings flushed) and writes the screenshot and the state dump.
class App {
public:
    explicit App(Options options);

    /// Runs to the end; 0 on success, 1 when the progress could not be saved, 2 (after one
    /// line on stderr) for a bad file or argument.
    int Run();

private:
    int Fail(const std::string& message) const;

    Options _options;
};

}  // namespace floerunner
