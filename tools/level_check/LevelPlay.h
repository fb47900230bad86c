#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "bot/Bot.h"

namespace floerunner::tools {

/// Plays a level once with the bot, headless: a game session over the built-in assets with a
/// scratch overlay that holds the level as the first one (Levels/Level_0) and a scratch data
/// folder whose stored progress picks it; both are removed afterwards. The log stays quiet.
class LevelPlay {
public:
    /// Frame time of the play, in seconds.
    static constexpr float kFrameTime = 1.0f / 60.0f;
    /// Game seconds allowed after the track's length is sailed, for the end window to show.
    static constexpr double kEndSeconds = 60.0;
    /// Most frames played, whatever the track's length: an hour of game time.
    static constexpr int kMostFrames = 60 * 60 * 60;

    /// What came of the play.
    struct Outcome {
        /// The game placed the level; else `refusal` says why.
        bool placed = false;
        std::string refusal;
        /// The bot's run; `ended` is false when the frames ran out first.
        bot::RunResult run;
    };

    /// Plays the level text `text` of the file `file` (named in the refusal) with the random
    /// numbers seeded by `seed`, for as many frames as its length takes at the ship's speed and
    /// kEndSeconds more (at most kMostFrames), the bot steering as `steering` says (random
    /// steering seeded by `steeringSeed`).
    static Outcome Play(std::string_view text, const std::string& file,
                        const std::filesystem::path& builtInAssets, std::uint32_t seed,
                        bot::Bot::Steering steering = bot::Bot::Steering::Plan,
                        std::uint32_t steeringSeed = 1);
};

}  // namespace floerunner::tools
