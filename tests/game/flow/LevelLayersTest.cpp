#include <gtest/gtest.h>

#include <string>

#include <glm/vec3.hpp>

#include "engine/assets/Instantiate.h"
#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/flow/GameConstants.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelSettings.h"
#include "tests/support/GameTest.h"

namespace FloeRunner {
namespace {

const glm::vec3 kSpot(0.0f, 0.0f, 50.0f);

// The six shipped templates that levels place, all in one spot of a started game.
class LevelLayersTest : public floerunner::testing::GameTest {
protected:
    LevelLayersTest() : GameTest({.shippedAssets = true}) {
        scene.CreateGameObject("Level").AddComponent<LevelSettings>();
        GameManager::Instance(scene);
        scene.Find("PLAYER")->SetActive(false);
        for (const char* path :
             {"Prefabs/animalsPoint", "Prefabs/multiplier", "Prefabs/geyser", "Prefabs/iceberg",
              "Prefabs/invincibleIceberg", "Prefabs/breakableIceberg"}) {
            engine::assets::Instantiate(scene, engine::assets::Resources::LoadTemplate(path), kSpot,
                                        glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        }
        Frames(3);
    }

    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            Frame();
        }
    }
    // A trigger box of size 2 in that spot, on `layer`.
    void Box(int layer) {
        engine::core::GameObject& box = scene.CreateGameObject("Box");
        auto& collider = box.AddComponent<engine::physics::BoxCollider>();
        collider.SetTrigger(true);
        collider.SetLayer(layer);
        collider.SetSize(glm::vec3(2.0f));
        box.GetTransform().SetPosition(kSpot);
        Frames(3);
    }
    static int Pairs() { return engine::physics::PhysicsWorld::Current()->TriggerPairCount(); }
};

// However many of a level's objects stand together they make no pairs among themselves; each
// meets what sails on the default layer, as the ship does, and the icebergs meet the ice plates
// too, which they break.
TEST_F(LevelLayersTest, LevelObjectsMeetTheShipAndIcebergsThePlatesButNotEachOther) {
    EXPECT_EQ(Pairs(), 0);
    Box(0);
    EXPECT_EQ(Pairs(), 6);
    Box(GameConstants::ICE_LAYER);
    EXPECT_EQ(Pairs(), 6 + 1 + 3);  // the plate meets the ship's layer and the three icebergs
    Box(GameConstants::ICE_PIECES_LAYER);
    EXPECT_EQ(Pairs(), 10);
}

}  // namespace
}  // namespace FloeRunner
