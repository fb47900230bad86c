#pragma once

#include <filesystem>

#include "app/CommandLine.h"
#include "game/GameSession.h"

namespace floerunner {

/// The game session options that the command line's options ask for, shared by the program's
/// modes (a run, `--benchmark`, `--check-level`).
class SessionSetup {
public:
    SessionSetup() = delete;

    /// The session options for `options`: the built-in assets found beside the program or in
    /// the source tree, the display from `--headless` and `--screenshot`, vsync unless a fixed
    /// frame time was asked for.
    static FloeRunner::GameSession::Options For(const Options& options);
    /// The built-in resource root: beside the program when installed, else the source tree it
    /// was built from.
    static std::filesystem::path BuiltInAssets();
};

}  // namespace floerunner
