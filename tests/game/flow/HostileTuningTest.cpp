#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <ostream>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/assets/Instantiate.h"
#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/platform/InputEvent.h"
#include "game/flow/GameManager.h"
#include "game/flow/GamePlayer.h"
#include "game/vantor/Saves.h"
#include "tests/support/GameTest.h"

namespace FloeRunner {
namespace {

using engine::core::LogLevel;
using engine::platform::InputEvent;
using Status = GameManager::GameStatus;

struct HostileCase {
    std::string name;
    std::string gameSettings;  // the main scene's game settings
    std::string warning;       // empty: none
    int mostOnShip;
    bool won;
};

void PrintTo(const HostileCase& c, std::ostream* os) {
    *os << c.name;
}

// The shipped main scene with game settings that a hostile or careless edit left, on a short
// level straight ahead: a spot of 12, a gate of the largest value, a hard iceberg hit and the
// finish. The game warns, plays it through to its result and counts the deck within its bounds.
class HostileTuningTest : public floerunner::testing::GameTest,
                          public ::testing::WithParamInterface<HostileCase> {
protected:
    HostileTuningTest() : GameTest({.frameTime = 0.05f, .shippedAssets = true}) {
        std::ifstream shipped(ShippedAssets() / "scenes" / "Main.json");
        nlohmann::json main = nlohmann::json::parse(shipped);
        for (nlohmann::json& object : main["objects"]) {
            const auto components = object.find("components");
            if (components == object.end()) {
                continue;
            }
            for (nlohmann::json& component : *components) {
                if (component["type"] == "GameManager") {
                    component["_gameSettings"] = nlohmann::json::parse(GetParam().gameSettings);
                }
            }
        }
        overlay.Write("scenes/Main.json", main.dump());
        overlay.Write("Levels/Level_0.json", R"({"name": "Level_0",
            "components": [{"type": "LevelSettings", "_length": 20,
                            "_finalPlatform": {"ref": "FinalPlatform"}}],
            "children": [
              {"name": "FinalPlatform", "position": [0, 0, 28]},
              {"template": "Prefabs/animalsPoint", "position": [0, 0, 3],
               "components": [{"type": "AnimalsPoint", "_animalsCount": 12}]},
              {"template": "Prefabs/multiplier", "position": [0, 0, 8],
               "components": [{"type": "Multiplier", "_multiplierValue": 2147483647}]},
              {"template": "Prefabs/iceberg", "position": [0, 0, 14]}]})");
    }

    engine::core::LogCapture log;
};

TEST_P(HostileTuningTest, TheGameWarnsAndPlaysTheLevelToItsResult) {
    const HostileCase& c = GetParam();
    engine::assets::InstantiateAll(scene, engine::assets::Resources::LoadTemplate("scenes/Main"));
    Frame();
    GameManager* manager = GameManager::Current();
    ASSERT_NE(manager, nullptr);
    const GamePlayer* player = manager->PlayerController();
    ASSERT_NE(player, nullptr);
    if (c.warning.empty()) {
        EXPECT_FALSE(log.Contains(LogLevel::Warning, "GameSettings"));
    } else {
        EXPECT_EQ(log.Count(LogLevel::Warning, c.warning), 1) << c.warning;
    }

    EXPECT_EQ(player->AnimalsMaxCount(), c.mostOnShip);

    Press(InputEvent::Kind::Down, 270, 600);
    Frame();
    Press(InputEvent::Kind::Up, 270, 600);
    int most = 0;
    for (int frames = 0; manager->Status() == Status::SessionActive && frames < 1000; ++frames) {
        Frame();
        EXPECT_LE(player->AnimalsCount(), player->AnimalsMaxCount());
        EXPECT_GE(player->AnimalsCount(), 0);
        most = std::max(most, player->AnimalsCount());
    }
    EXPECT_EQ(most, c.mostOnShip);  // the gate fills the deck
    for (int frames = 0; manager->Status() != Status::GameResultCounted && frames < 200; ++frames) {
        Frame();
    }
    ASSERT_EQ(manager->Status(), Status::GameResultCounted);
    EXPECT_EQ(Vantor::Saves::Saves::Level(), c.won ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Settings, HostileTuningTest,
    ::testing::Values(
        // Half the deck is lost on the iceberg: two stars.
        HostileCase{"TheDefaults", "{}", "", 100, true},
        HostileCase{"ADeckLargerThanThePool", R"({"_maxAnimalsOnShip": 2147483647})",
                    "GameSettings: _maxAnimalsOnShip of 2147483647", 250, true},
        // A deck of one keeps its penguin: half of one is none.
        HostileCase{"ANegativeDeck", R"({"_maxAnimalsOnShip": -1})",
                    "GameSettings: _maxAnimalsOnShip of -1", 1, true},
        HostileCase{"TheMostLives", R"({"_maxLives": 2147483647})", "", 100, true},
        // One life: the iceberg sinks the ship.
        HostileCase{"NegativeLives", R"({"_maxLives": -1})", "GameSettings: _maxLives of -1", 100,
                    false}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace FloeRunner
