#pragma once

#include <string>

#include <glm/vec3.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/flow/GameManager.h"
#include "game/pool/ObjectsPool.h"
#include "game/pool/PoolingObject.h"
#include "tests/support/GameTest.h"

namespace FloeRunner::testing {

/// A started game with the shipped pooled templates, except the penguin: a plain pooled object
/// of the kind Penguin with the given extra fields (and components), written to the overlay
/// before the pool first loads it. 64 frames a second keep the clocks exact.
class PoolTest : public floerunner::testing::GameTest {
protected:
    static constexpr float kFrameTime = 1.0f / 64.0f;
    static constexpr int kFramesPerSecond = 64;

    PoolTest() : GameTest(Options{kFrameTime, true}) {
        UsePenguinTemplate("");
        // An empty track: the shipped levels' pickup spots would take penguins from the pool.
        overlay.Write("Levels/Level_0.json",
                      R"({"name": "Level_0", "components": [{"type": "LevelSettings"}]})");
        manager = &GameManager::Instance(scene);
        // The manager's ship would touch the objects at the origin: out of the way.
        scene.Find("PLAYER")->SetActive(false);
        Frame();
    }

    /// `fields` are extra JSON members of the PoolingObject entry, each with a leading comma;
    /// `components` extra entries of the root's component list, each with a leading comma.
    void UsePenguinTemplate(const std::string& fields, const std::string& components = "") {
        overlay.Write("Prefabs/penguin.json",
                      R"({"name": "TestPenguin", "components": [{"type": "PoolingObject", )"
                      R"("_type": "Penguin")" +
                          fields + "}" + components + "]}");
    }

    ObjectsPool& Pool() { return ObjectsPool::Instance(scene); }
    ObjectsPool::PoolCell& CellOf(ObjectType type) { return *Pool().Cell(type); }
    PoolingObject& Penguin(engine::core::GameObject* owner = nullptr) {
        return *Pool().CreateObjects(ObjectType::Penguin, 1, owner)->front();
    }
    engine::core::GameObject& Holder(const char* name = "Holder") {
        return scene.CreateGameObject(name);
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            Frame();
        }
    }
    static bool Parked(const PoolingObject& object) {
        return object.WaitInPool() && !object.GetGameObject().ActiveSelf() &&
               object.Owner() == nullptr;
    }

    engine::core::LogCapture log;
    GameManager* manager = nullptr;
};

}  // namespace FloeRunner::testing
