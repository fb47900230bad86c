/*
 * Checks how a level manager turns a level number into a template, swaps the new level for the old
 * one, and keeps the old one when a template can't be used. Loads run through the fixture's own
 * manager, which works on the three shipped levels, or through one built from an overlay template
 * with another count. A number passes from the save or the argument through wrapping to a path,
 * and the outcome is read back from the index, the settings and the manager's children. A replaced
 * level goes only when the frame ends, so Frame() must run before a check that expects a single
 * level.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/Instantiate.h"
#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Ref.h"
#include "engine/platform/StoredSettings.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelManager.h"
#include "game/flow/LevelSettings.h"
#include "game/vantor/Saves.h"
#include "tests/support/GameTest.h"

namespace FloeRunner {
namespace {

using engine::assets::Resources;
using engine::core::GameObject;
using engine::core::LogCapture;
using engine::core::LogLevel;
using engine::core::Ref;
using Vantor::Saves::Saves;

// The shipped levels, with 0.02 s frames.
class LevelManagerTest : public floerunner::testing::GameTest {
protected:
    LevelManagerTest() : GameTest({.frameTime = 0.02f, .shippedAssets = true}) {}

    // A level manager made from a template, so that its `_levelsCount` is the given one.
    LevelManager& ManagerWithCount(int count) {
        // Numbering the paths keeps a second manager in one test from overwriting the first one's
        // file: two calls write Test/Manager_1 and Test/Manager_2. The new object stands in the
        // scene beside the fixture's manager and doesn't replace it.
        const std::string path = "Test/Manager_" + std::to_string(++_managers);
        overlay.Write(path + ".json",
                      R"({"name": "LEVEL MANAGER", "components": [{"type": "LevelManager",
                          "_levelsCount": )" +
                          std::to_string(count) + "}]}");
        return *engine::assets::Instantiate(scene, Resources::LoadTemplate(path))
                    .GetComponent<LevelManager>();
    }
    // A level waiting for its destruction is still a child and is counted, so the result is 2
    // between a replacing load and the end of that frame.
    int LevelsUnder(const LevelManager& manager) const {
        return static_cast<int>(manager.GetTransform().Children().size());
    }

    int _managers = 0;
    // Made in code, so it keeps its built-in count, which the tests below take to be three. The
    // base class is constructed before this initializer runs, so the scene already exists.
    LevelManager& manager = scene.CreateGameObject("LEVEL MANAGER").AddComponent<LevelManager>();
};

TEST_F(LevelManagerTest, TheSavedLevelWrapsToTheNumberOfLevels) {
    struct Case {
        int saved;
        int index;
        float length;
    };
    // With three levels the index is the remainder by three: 3 gives 0, while 4 and 7 both give 1.
    // The lengths 32, 35 and 38 differ, so they tell which template was really loaded.
    for (const Case c : {Case{0, 0, 32}, Case{1, 1, 35}, Case{2, 2, 38}, Case{3, 0, 32},
                         Case{4, 1, 35}, Case{7, 1, 35}}) {
        Saves::SetLevel(c.saved);
        const LevelSettings* level = manager.LoadLevel();
        ASSERT_NE(level, nullptr) << c.saved;
        EXPECT_EQ(manager.CurrentLevelIndex(), c.index) << c.saved;
        EXPECT_EQ(level->GetGameObject().Name(), "Level_" + std::to_string(c.index));
        EXPECT_EQ(level->Length(), c.length) << c.saved;
        EXPECT_EQ(Saves::Level(), c.saved);  // the saved number keeps counting
        Frame();
    }
}

TEST_F(LevelManagerTest, AStoredLevelFourOfThreeLoadsTheSecondTemplate) {
    EXPECT_EQ(LevelManager::LevelPath(1), "Levels/Level_1");
    // Written under the stored key itself and not through Saves, which ties the test to that key.
    // 4 leaves 1 when divided by 3, and since the numbering starts at Level_0, Level_1 is the
    // second template.
    run.Settings().SetInt("Level", 4);
    const LevelSettings* level = manager.LoadLevel();
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(manager.CurrentLevelIndex(), 1);
    EXPECT_EQ(level->Length(), 35.0f);
}

TEST_F(LevelManagerTest, LoadingDestroysTheOldLevelAtTheEndOfTheFrameAndPlacesTheNewOne) {
    // With the manager off the origin, the zero position and the platform at z 43 expected below
    // must hold without its offset.
    manager.GetTransform().SetPosition({5, 0, -3});
    // A Ref may still be asked once its object is gone and then reads as false; a plain pointer
    // would dangle after the second Frame().
    Ref<GameObject> first = manager.LoadLevel(0)->GetGameObject();
    Frame();

    LevelSettings* second = manager.LoadLevel(2);
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(first && first->IsDestroyPending());  // both coexist until the frame ends
    EXPECT_EQ(LevelsUnder(manager), 2);
    Frame();

    EXPECT_FALSE(first);
    EXPECT_EQ(LevelsUnder(manager), 1);
    EXPECT_EQ(&second->GetTransform().Parent()->GetGameObject(), &manager.GetGameObject());
    EXPECT_EQ(second->GetTransform().Position(), glm::vec3(0, 0, 0));
    EXPECT_EQ(manager.CurrentLevelObject(), &second->GetGameObject());
    EXPECT_EQ(manager.CurrentLevelSettings(), second);
    EXPECT_EQ(second->FinalPlatformPosition(), glm::vec3(0, 0, 43));
}

TEST_F(LevelManagerTest, FirstLaunchAdoptsALevelPlacedInTheScene) {
    Saves::SetLevel(2);
    GameObject& placed = scene.CreateGameObject("Handmade level");
    LevelSettings& settings = placed.AddComponent<LevelSettings>();

    // The placed level wins over the saved number 2: the index reads 0 and nothing is loaded. It
    // isn't moved under the manager either, hence the count of no children.
    EXPECT_EQ(manager.FirstLaunch(), &settings);
    EXPECT_EQ(manager.CurrentLevelObject(), &placed);
    EXPECT_EQ(manager.CurrentLevelIndex(), 0);
    EXPECT_EQ(LevelsUnder(manager), 0);

    // The next level replaces the placed one like any other.
    Ref<GameObject> handmade = placed;
    // Loads the saved level 2. The handmade level was never a child of the manager, so clearing
    // the children alone would leave it standing.
    ASSERT_NE(manager.LoadLevel(), nullptr);
    Frame();
    EXPECT_FALSE(handmade);
}

TEST_F(LevelManagerTest, FirstLaunchWithoutAPlacedLevelLoadsTheSavedOne) {
    Saves::SetLevel(2);
    const LevelSettings* level = manager.FirstLaunch();
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(manager.CurrentLevelIndex(), 2);
    EXPECT_EQ(manager.CurrentLevelObject(), &level->GetGameObject());
    EXPECT_EQ(LevelsUnder(manager), 1);
}

TEST_F(LevelManagerTest, ASettingsWithoutPlatformEndsAtTheTrackEnd) {
    const LevelSettings& settings = scene.CreateGameObject("bare").AddComponent<LevelSettings>();
    EXPECT_EQ(settings.Length(), 250.0f);
    // Without a platform the end lies the full length along the start direction: (0, 0, 0) + 250 *
    // (0, 0, 1).
    EXPECT_EQ(settings.FinalPlatformPosition(), glm::vec3(0, 0, 250));
    EXPECT_EQ(settings.StartPosition(), glm::vec3(0, 0, 0));
    EXPECT_EQ(settings.StartDirection(), glm::vec3(0, 0, 1));
}

TEST_F(LevelManagerTest, ALevelCountBelowOneCountsAsOneWithAnError) {
    for (const int count : {0, -2}) {
        LevelManager& broken = ManagerWithCount(count);
        LogCapture log;
        // With a single level these numbers all wrap to 0, even 5 and -1. A remainder by the raw
        // count of 0 would be undefined behaviour.
        for (const int x : {0, 1, 5, -1}) {
            ASSERT_NE(broken.LoadLevel(x), nullptr) << count << " " << x;
            EXPECT_EQ(broken.CurrentLevelIndex(), 0);
        }
        EXPECT_EQ(broken.LoadRandomLevel()->Length(), 32.0f);
        // One error for each load: four from the loop and one from LoadRandomLevel. The capture is
        // made anew for each count, so the errors for 0 don't add to those for -2.
        EXPECT_EQ(log.Count(LogLevel::Error, "_levelsCount is " + std::to_string(count)), 5);
    }
}

TEST_F(LevelManagerTest, ANegativeLevelWrapsFromTheLast) {
    // In C++ -1 % 3 is -1, which names no level; the wrap has to end at -1 + 3 = 2, the level of
    // length 38.
    EXPECT_EQ(manager.LoadLevel(-1)->Length(), 38.0f);
    EXPECT_EQ(manager.CurrentLevelIndex(), 2);
}

TEST_F(LevelManagerTest, AMissingOrBrokenTemplateKeepsTheLevelInTheScene) {
    overlay.Write("Levels/Level_1.json", R"({"name": "No settings"})");
    // A count of sixteen lets 15 through unwrapped; with three levels it would become 0 and load a
    // shipped level instead of meeting the missing file.
    LevelManager& sixteen = ManagerWithCount(16);
    struct Case {
        int x;
        const char* error;
    };
    for (const Case c : {Case{15, "level template \"Levels/Level_15\" is missing"},
                         Case{1, "\"Levels/Level_1\" has no LevelSettings on its root"}}) {
        LogCapture log;
        EXPECT_EQ(sixteen.LoadLevel(c.x), nullptr) << c.x;  // nothing was loaded before
        EXPECT_TRUE(log.Contains(LogLevel::Error, c.error)) << c.x;
    }
    LevelSettings* kept = sixteen.LoadLevel(2);
    ASSERT_NE(kept, nullptr);
    // Once a level stands, a failed load returns that level and not null, so the returned pointer
    // alone doesn't tell a caller that the load failed. The index stays at 2 as well.
    for (const int x : {15, 1}) {
        LogCapture log;
        EXPECT_EQ(sixteen.LoadLevel(x), kept);
        EXPECT_EQ(sixteen.CurrentLevelIndex(), 2);
        EXPECT_FALSE(kept->IsDestroyPending());
    }
    Frame();
    EXPECT_EQ(sixteen.CurrentLevelSettings(), kept);
    EXPECT_EQ(LevelsUnder(sixteen), 1);
}

// A level with more objects or colliders than a level may have is refused before any of it is
// made: the error names its file, and the level in the scene stays. One fewer is played.
TEST_F(LevelManagerTest, ALevelBeyondTheLimitsIsRefusedNamingItsFile) {
    // A level's root and `children` objects, each with the components `components`.
    const auto level = [](int children, const std::string& components) {
        // The root counts as an object but carries no collider. So `objects - 1` children reach
        // the object limit exactly, while the collider limit takes `colliders` children.
        std::string list;
        for (int i = 0; i < children; ++i) {
            list += std::string(i == 0 ? "" : ",") + R"({"components": [)" + components + "]}";
        }
        return R"({"name": "Large", "components": [{"type": "LevelSettings"}], "children": [)" +
               list + "]}";
    };
    const std::string collider = R"({"type": "SphereCollider", "isTrigger": true, "layer": 11})";
    const int objects = LevelManager::MAX_LEVEL_OBJECTS;
    const int colliders = LevelManager::MAX_LEVEL_COLLIDERS;
    overlay.Write("Levels/Level_0.json", level(objects - 1, ""));
    overlay.Write("Levels/Level_1.json", level(objects, ""));
    // This level has `colliders + 1` objects with its root and must still be played, so the test
    // relies on the collider limit being below the object limit.
    overlay.Write("Levels/Level_2.json", level(colliders, collider));
    overlay.Write("Levels/Level_3.json", level(colliders + 1, collider));
    LevelManager& four = ManagerWithCount(4);
    struct Case {
        int x;
        std::string error;  // empty: the level is played
    };
    // The order matters: each refused level follows an accepted one, so a refusal must leave the
    // index of the case before it, 0 after case 1 and 2 after case 3.
    const Case cases[] = {
        {0, ""},
        {1, "level template \"Levels/Level_1\" (" +
                (overlay.Path() / "Levels/Level_1.json").string() + ") holds " +
                std::to_string(objects + 1) + " objects, more than the " + std::to_string(objects) +
                " a level may have; keeping the level in the scene"},
        {2, ""},
        {3, "Level_3.json) holds " + std::to_string(colliders + 1) + " colliders, more than the " +
                std::to_string(colliders) + " a level may have"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        const LevelSettings* before = four.CurrentLevelSettings();
        LogCapture log;
        const LevelSettings* after = four.LoadLevel(c.x);
        // Lets a replaced level go before the children are counted; after a refusal nothing goes,
        // and the count is one either way.
        Frame();
        if (c.error.empty()) {
            ASSERT_NE(after, nullptr);
            EXPECT_NE(after, before);
            EXPECT_EQ(four.CurrentLevelIndex(), c.x);
        } else {
            EXPECT_EQ(after, before);
            EXPECT_EQ(four.CurrentLevelIndex(), c.x - 1);
            EXPECT_EQ(log.Count(LogLevel::Error, c.error), 1) << c.error;
        }
        EXPECT_EQ(four.CurrentLevelSettings(), after);
        EXPECT_EQ(LevelsUnder(four), 1);
    }
}

TEST_F(LevelManagerTest, ANewLevelTellsTheGameManagerWhenItStarts) {
    using Status = GameManager::GameStatus;
    LogCapture log;  // no interface in this scene: the manager logs that
    GameManager& game = scene.CreateGameObject("GAME MANAGER").AddComponent<GameManager>();
    Frame();
    ASSERT_EQ(GameManager::Current(), &game);
    const LevelSettings* first = game.CurrentLevelSettings();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Length(), 32.0f);
    EXPECT_EQ(game.Status(), Status::AwaitStart);  // the first level's own call was ignored

    // NextLevel takes its number from the save, so the 1 set here leads to the length of 35
    // checked at the end.
    Saves::SetLevel(1);
    game.NextLevel();
    EXPECT_EQ(game.Status(), Status::ChangingLevel);
    Frame();  // the new level starts and finishes the change
    EXPECT_EQ(game.Status(), Status::AwaitStart);
    ASSERT_NE(game.CurrentLevelSettings(), nullptr);
    EXPECT_EQ(game.CurrentLevelSettings(), manager.CurrentLevelSettings());
    EXPECT_EQ(game.CurrentLevelSettings()->Length(), 35.0f);
}

TEST_F(LevelManagerTest, ARandomLevelIsOneOfTheLevels) {
    // The fixed seed repeats the same thirty draws on each run. No frame passes inside the loop,
    // so replaced levels are still waiting under the manager.
    engine::core::Random::Seed(7);
    for (int i = 0; i < 30; ++i) {
        ASSERT_NE(manager.LoadRandomLevel(), nullptr);
        EXPECT_GE(manager.CurrentLevelIndex(), 0);
        EXPECT_LT(manager.CurrentLevelIndex(), 3);
    }
}

}  // namespace
}  // namespace FloeRunner
