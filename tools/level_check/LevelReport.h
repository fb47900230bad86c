#pragma once

#include <filesystem>
#include <optional>
#include <vector>

#include "bot/Bot.h"
#include "tools/level_check/LevelFault.h"

namespace floerunner::tools {

/// What the level check found in one level file.
struct LevelReport {
    /// The file checked.
    std::filesystem::path file;
    /// Every fault found, in the order found: the loader's, the level's rules', the play's.
    std::vector<LevelFault> faults;
    /// The game placed the level, and the bot played it (`play` says how it went).
    bool instantiated = false;
    /// The bot's run; empty (not ended) when the level was not placed.
    bot::RunResult play;
    /// How hard the level is for players who do not plan: a run without steering, and how many
    /// of `randomRuns` runs steered at random were won. Only when asked for and the level was
    /// played.
    struct Ramp {
        bot::RunResult unsteered;
        int randomRuns = 0;
        int randomWins = 0;
    };
    std::optional<Ramp> ramp;

    /// 2 when the file has any fault (it is no usable level), else 1 when the bot did not win
    /// it, else 0.
    int ExitCode() const;
};

}  // namespace floerunner::tools
