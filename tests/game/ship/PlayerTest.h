#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/Instantiate.h"
#include "engine/assets/Resources.h"
#include "engine/assets/StateDump.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/InputEvent.h"
#include "game/flow/GameManager.h"
#include "game/ship/PlayerController.h"
#include "game/ship/ShipModelController.h"
#include "tests/support/GameTest.h"

namespace FloeRunner::testing {

/// The shipped player and camera templates (or the player template `playerTemplate`), made by
/// a game manager with the player settings `playerSettings` on a level of length `length`
/// placed in the scene (no interface: the finish decides its outcome at once); frames of
/// `frameTime`.
class PlayerTest : public floerunner::testing::GameTest {
protected:
    explicit PlayerTest(float length = 250.0f, const char* playerTemplate = nullptr,
                        float frameTime = 1.0f / 60.0f, const std::string& playerSettings = "{}")
        : GameTest({.frameTime = frameTime, .shippedAssets = true}) {
        if (playerTemplate) {
            overlay.Write("MainElements/PLAYER.json", playerTemplate);
        }
        overlay.Write("Test/Manager.json",
                      R"({"name": "GAME MANAGER", "components": [{"type": "GameManager",
                          "_playerSettings": )" +
                          playerSettings + R"(, "_cameraSettings": {}, "_gameSettings": {}}]})");
        overlay.Write("Test/Level.json",
                      R"({"name": "Level", "components": [{"type": "LevelSettings", "_length": )" +
                          std::to_string(length) + "}]}");
        Instantiate("Test/Level");
        manager = Instantiate("Test/Manager").GetComponent<GameManager>();
        player = dynamic_cast<PlayerController*>(manager->PlayerController());
        model = player->GetGameObject().GetComponent<ShipModelController>();
        Frame();  // the manager starts and restarts the player
    }

    engine::core::GameObject& Instantiate(const char* path) {
        return engine::assets::Instantiate(scene, engine::assets::Resources::LoadTemplate(path));
    }
    /// One frame with a tap (down and up) at (x, y): in AwaitStart it starts the run.
    void Tap(float x = 100.0f, float y = 300.0f) {
        Press(engine::platform::InputEvent::Kind::Down, x, y);
        Press(engine::platform::InputEvent::Kind::Up, x, y);
        Frame();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            Frame();
        }
    }
    /// The dumped state of the component `type` on `object`.
    static nlohmann::json State(const engine::core::GameObject& object, const char* type) {
        return engine::assets::StateDump::Describe(
            object, engine::assets::ComponentRegistry::Global())["components"][type];
    }
    nlohmann::json PlayerState() const {
        return State(player->GetGameObject(), "PlayerController");
    }
    float TargetShift() const { return PlayerState()["_newShiftData"]["TargetShift"].get<float>(); }

    /// What the run logged, from the start.
    engine::core::LogCapture log;
    GameManager* manager = nullptr;
    PlayerController* player = nullptr;
    ShipModelController* model = nullptr;
};

}  // namespace FloeRunner::testing
