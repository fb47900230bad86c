/*
 * Puts the shipped interface into a minimal scene next to a game manager and checks that the level
 * label is filled in without further wiring. A case may store a level first; then the scene is
 * built, a few frames run and the label is read. Storing comes before the objects are created, so
 * the number is there whenever they read it.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "engine/assets/Instantiate.h"
#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/platform/StoredSettings.h"
#include "engine/ui/Text.h"
#include "game/flow/GameManager.h"
#include "tests/support/GameTest.h"

namespace {

using engine::assets::Resources;
using engine::core::GameObject;
using engine::core::LogLevel;
using FloeRunner::GameManager;

// A scene of its own around the shipped interface: only the game manager, which makes the rest.
constexpr const char* kScene = R"({"objects": [
  {"name": "GAME MANAGER", "components": [{"type": "GameManager", "_uiManager": {"ref": "INTERFACE"},
    "_playerSettings": {}, "_cameraSettings": {}, "_gameSettings": {}}]},
  {"template": "MainElements/INTERFACE", "name": "INTERFACE"}]})";

struct StoredLevel {
    int level;  // as an earlier launch stored it; negative: a first launch, nothing stored
    // Counts from one while the stored level counts from zero: 4 reads LEVEL 5, and nothing stored
    // reads LEVEL 1.
    const char* label;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// StoredLevel; without it a failure would print the raw bytes.
void PrintTo(const StoredLevel& c, std::ostream* out) {
    *out << "stored " << c.level;
}

class InterfaceTemplateTest : public floerunner::testing::GameTest,
                              public ::testing::WithParamInterface<StoredLevel> {
protected:
    InterfaceTemplateTest() : GameTest({.shippedAssets = true}) {
        overlay.Write("scenes/Test.json", kScene);
    }

    // Captures from before the scene is built, so errors logged while loading are seen too.
    engine::core::LogCapture log;
};

TEST_P(InterfaceTemplateTest, AnotherSceneCarriesTheInterfaceAndItsLevelLabel) {
    // A negative level leaves the key absent rather than storing it.
    if (GetParam().level >= 0) {
        run.Settings().SetInt("Level", GetParam().level);
    }
    engine::assets::InstantiateAll(scene, Resources::LoadTemplate("scenes/Test"));
    for (int i = 0; i < 5; ++i) {
        Frame();
    }
    ASSERT_NE(GameManager::Current(), nullptr);
    EXPECT_EQ(GameManager::Current()->Status(), GameManager::GameStatus::AwaitStart);
    // Only the interface's own reference to its label, written relative to the template's root,
    // sets this text.
    const GameObject* interface = scene.Find("INTERFACE");
    ASSERT_NE(interface, nullptr);
    const engine::core::Transform* level = interface->GetTransform().Find("Start/Level");
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->GetGameObject().Path(), "INTERFACE/Start/Level");
    EXPECT_EQ(level->GetGameObject().GetComponent<engine::ui::Text>()->GetText(), GetParam().label);
    EXPECT_TRUE(level->GetGameObject().ActiveInHierarchy());
    EXPECT_FALSE(log.Contains(LogLevel::Error, ""));
}

INSTANTIATE_TEST_SUITE_P(Levels, InterfaceTemplateTest,
                         ::testing::Values(StoredLevel{-1, "LEVEL 1"}, StoredLevel{4, "LEVEL 5"}));

}  // namespace
