/*
 * Runs a level text through a real game session in a scratch folder and gives back either a
 * refusal or the bot's run. Play writes the text and a stored progress of 0, starts the session
 * and asks the GameManager for the current level's settings. When there are none, Refusal builds
 * the reason from the captured log; otherwise FramesFor sets how long the bot may play. Session
 * and file system errors become refusals as well, while other exceptions pass to the caller.
 */
#include "tools/level_check/LevelPlay.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "game/GameSession.h"
#include "game/SessionError.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelManager.h"
#include "game/flow/LevelSettings.h"
#include "game/flow/PlayerSettings.h"
#include "game/vantor/Saves.h"
#include "tools/level_check/ScratchFolder.h"

namespace floerunner::tools {

namespace fs = std::filesystem;

namespace {

// An error in making the folder is not looked at here, since the file then fails to open and the
// result is false anyway. The flush comes before the test because a failed write may show only
// when the buffer is emptied.
bool Write(const fs::path& file, std::string_view bytes) {
    std::error_code ec;
    fs::create_directories(file.parent_path(), ec);
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out.flush());
}

// Why the game did not place the level: the first errors it logged, with the scratch copy of
// the level named as the level's own file.
std::string Refusal(const engine::core::LogCapture& log, const std::string& copy,
                    const std::string& file) {
    constexpr std::size_t kMostLines = 3;
    std::vector<std::string> errors;
    for (const engine::core::LogLine& line : log.Lines()) {
        if (line.level != engine::core::LogLevel::Error || errors.size() == kMostLines) {
            continue;
        }
        std::string text = line.text;
        // The search goes on behind the inserted name, so a file name that itself contains the
        // scratch path cannot keep the loop going forever.
        for (auto at = text.find(copy); at != std::string::npos; at = text.find(copy, at)) {
            text.replace(at, copy.size(), file);
            at += file.size();
        }
        // The game tries the level twice as it starts.
        if (std::find(errors.begin(), errors.end(), text) == errors.end()) {
            errors.push_back(std::move(text));
        }
    }
    std::string why = "the game does not place the level";
    // Two errors a and b give "the game does not place the level: a; b"; with no errors the
    // sentence stands alone.
    for (std::size_t i = 0; i < errors.size(); ++i) {
        why += (i == 0 ? ": " : "; ") + errors[i];
    }
    return why;
}

// The frames the ship takes to sail the track, and the end after it.
int FramesFor(const FloeRunner::GameManager& manager, const FloeRunner::LevelSettings& level) {
    // A length of 600 at speed 10 takes 60 seconds, and with kEndSeconds 120, which makes 7200
    // frames.
    const double seconds = double(level.Length()) / double(manager.PlayerSettings().PlayerSpeed()) +
                           LevelPlay::kEndSeconds;
    const double frames = std::ceil(seconds / double(LevelPlay::kFrameTime));
    // Infinity or NaN, as a speed of 0 gives, and anything from the cap upwards become kMostFrames
    // before the cast, because casting a double too large for an int is undefined. The lower bound
    // keeps at least one frame.
    return std::isfinite(frames) && frames < double(LevelPlay::kMostFrames)
               ? std::max(1, static_cast<int>(frames))
               : LevelPlay::kMostFrames;
}

}  // namespace

LevelPlay::Outcome LevelPlay::Play(std::string_view text, const std::string& file,
                                   const fs::path& builtInAssets, std::uint32_t seed,
                                   bot::Bot::Steering steering, std::uint32_t steeringSeed) {
    Outcome outcome;
    // Set up before the session, so that errors logged while the session starts are captured for
    // Refusal.
    engine::core::LogCapture log;
    try {
        // Before the session, which keeps its files there until it goes.
        const ScratchFolder scratch;
        const fs::path overlay = scratch.Path() / "overlay";
        const fs::path copy = overlay / (FloeRunner::LevelManager::LevelPath(0) + ".json");
        const fs::path data = scratch.Path() / "data";
        const nlohmann::json progress{{std::string(Vantor::Saves::Saves::LEVEL_KEY), 0}};
        if (!Write(copy, text) || !Write(data / "settings.json", progress.dump())) {
            outcome.refusal =
                "cannot play the level: cannot write the scratch folder " + scratch.Path().string();
            return outcome;
        }
        FloeRunner::GameSession::Options options;
        options.dataDir = data;
        options.builtInAssets = builtInAssets;
        options.assetsOverlay = overlay;
        options.seed = seed;
        options.display = FloeRunner::GameSession::Display::Headless;
        FloeRunner::GameSession session(options);
        const FloeRunner::GameManager* manager = FloeRunner::GameManager::Current();
        // A missing manager is handled like a missing level: both end in a refusal.
        const FloeRunner::LevelSettings* level =
            manager ? manager->CurrentLevelSettings() : nullptr;
        if (!level) {
            outcome.refusal = Refusal(log, copy.string(), file);
            return outcome;
        }
        outcome.placed = true;
        outcome.run = bot::PlayOneRun(session, kFrameTime, FramesFor(*manager, *level), steering,
                                      steeringSeed);
        session.Close();
    } catch (const FloeRunner::SessionError& e) {
        outcome.refusal = std::string("cannot play the level: ") + e.what();
    } catch (const fs::filesystem_error& e) {
        outcome.refusal = std::string("cannot play the level: ") + e.what();
    }
    return outcome;
}

}  // namespace floerunner::tools
