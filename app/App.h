#pragma once

#include <string>

#include "app/CommandLine.h"

namespace engine::render {
class RenderBackend;
}

namespace floerunner {

/// The floerunner program: loads the main scene, runs the frame loop as the options ask, then
/// quits the normal way (quit hooks, stored settings flushed) and writes the state dump.
class App {
public:
    explicit App(Options options);

    /// Runs to the end; 0 on success, 2 (after one line on stderr) for a bad file or argument.
    int Run();

private:
    int Fail(const std::string& message) const;
    /// Writes the last drawn frame to the screenshot file; 0, or 2 after a message.
    int SaveScreenshot(engine::render::RenderBackend& backend) const;

    Options _options;
};

}  // namespace floerunner
