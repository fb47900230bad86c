#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "game/GameSession.h"
#include "tests/support/TempDir.h"

namespace floerunner::bot {

/// The main scene of the game, headless with a fixed seed, on the stored level `level`, for a
/// bot to play: the repository's assets (the tests run in the source tree) under an overlay
/// folder of its own, where a test may write levels first.
class BotSession {
public:
    /// The seed of every run.
    static constexpr std::uint32_t kSeed = 1;

    explicit BotSession(int level) {
        _data.Write("settings.json", R"({"Level": )" + std::to_string(level) + "}");
    }

    /// Writes the overlay's level `index`: a track of `length` holding `children` (template
    /// objects, comma-separated JSON).
    void WriteLevel(int index, float length, const std::string& children) const {
        _overlay.Write("Levels/Level_" + std::to_string(index) + ".json",
                       R"({"name": "Level_)" + std::to_string(index) +
                           R"(", "components": [{"type": "LevelSettings", "_length": )" +
                           std::to_string(length) + R"(}], "children": [)" + children + "]}");
    }

    /// Opens the session; once, after the levels are written.
    FloeRunner::GameSession& Open() {
        FloeRunner::GameSession::Options options;
        options.dataDir = _data.Path();
        options.builtInAssets = "assets";
        options.assetsOverlay = _overlay.Path();
        options.seed = kSeed;
        options.display = FloeRunner::GameSession::Display::Headless;
        return _session.emplace(options);
    }

private:
    testing::TempDir _data;
    testing::TempDir _overlay;
    // Last: the run closes before its folders go.
    std::optional<FloeRunner::GameSession> _session;
};

/// A template object of a level: `prefab` named `name` at (x, 0, z), its component `type` set
/// with `fields` (JSON members; empty for none).
inline std::string Placed(const std::string& prefab, const std::string& name, float x, float z,
                          const std::string& type = {}, const std::string& fields = {}) {
    std::string object = R"({"template": "Prefabs/)" + prefab + R"(", "name": ")" + name +
                         R"(", "position": [)" + std::to_string(x) + ", 0, " + std::to_string(z) +
                         "]";
    if (!type.empty()) {
        object += R"(, "components": [{"type": ")" + type + "\"" +
                  (fields.empty() ? "" : ", " + fields) + "}]";
    }
    return object + "}";
}

/// A pickup spot of `count` penguins.
inline std::string Spot(const std::string& name, float x, float z, int count) {
    return Placed("animalsPoint", name, x, z, "AnimalsPoint",
                  R"("_animalsCount": )" + std::to_string(count));
}

/// A multiplier gate of `value`.
inline std::string Gate(const std::string& name, float x, float z, int value) {
    return Placed("multiplier", name, x, z, "Multiplier",
                  R"("_multiplierValue": )" + std::to_string(value));
}

}  // namespace floerunner::bot
