/*
 * Checks which objects the game manager reaches, and when, as it raises pause, restart, level
 * change and level clear. Members join by waking and count what arrives; their hooks run inside a
 * delivery, so a test can add members in the middle of a raise. The usual order is scene assets,
 * manager, members, then a Frame() that starts them and raises the first level change and pause.
 * After that, EndGame and Restart raise a restart, NextLevel raises a clear, and LevelChanged
 * raises a level change together with another restart.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/core/Log.h"
#include "game/flow/GameManager.h"
#include "game/flow/IPausable.h"
#include "game/flow/LevelSettings.h"
#include "game/flow/RestartableObject.h"
#include "game/ui/Interface.h"
#include "tests/support/GameTest.h"

namespace FloeRunner {
namespace {

// Counts what the hub delivers; tests hook actions into the deliveries.
class Member : public RestartableObject {
public:
    int restarts = 0;
    int levelChanges = 0;
    int clears = 0;
    std::vector<bool> pauses;
    LevelSettings* lastLevel = nullptr;
    // Empty unless a test sets them, and calling an empty std::function throws, hence the checks
    // before each call. They run after the counter has gone up.
    std::function<void()> onRestart, onLevelChanged;

    bool Paused() const { return _isPaused; }
    void LevelChanged(LevelSettings* ls) override {
        ++levelChanges;
        lastLevel = ls;
        if (onLevelChanged) {
            onLevelChanged();
        }
    }
    void OnLevelDestroyed() override { ++clears; }
    void SetPause(bool x) override {
        // The base keeps the flag that Paused() reads; without this call the list would grow while
        // the state stood still.
        RestartableObject::SetPause(x);
        pauses.push_back(x);
    }

protected:
    void LevelRestart() override {
        RestartableObject::LevelRestart();
        ++restarts;
        if (onRestart) {
            onRestart();
        }
    }
};

// A component that only pauses.
class PauseOnly : public engine::core::Component, public IPausable {
public:
    // Waking doesn't subscribe this class as it does a Member; a test must hand it to
    // SubscribeToPause.
    std::vector<bool> pauses;
    void SetPause(bool x) override { pauses.push_back(x); }
};

class RestartableObjectTest : public floerunner::testing::GameTest {
protected:
    // The main scene without its manager: the interface root and a placed level.
    void PlaceSceneAssets() {
        scene.CreateGameObject("UI").AddComponent<Interface>();
        // Must be in the scene before a manager looks for its first level, so that this one is
        // adopted and no template is needed.
        level = &scene.CreateGameObject("Level").AddComponent<LevelSettings>();
    }
    GameManager& AddManager() {
        return scene.CreateGameObject("GAME MANAGER").AddComponent<GameManager>();
    }
    Member& AddMember(const char* name = "Member") {
        // Adding the component wakes it at once, and a waking member makes a manager if there is
        // none. Call AddManager first unless that is the case under test.
        return scene.CreateGameObject(name).AddComponent<Member>();
    }
    // Restarts are raised once a result is counted.
    void RaiseRestart(GameManager& manager) {
        manager.EndGame(false);
        manager.Restart();
    }

    // Begins before the test body, so it also catches the warnings logged while a waking member
    // builds the manager.
    engine::core::LogCapture log;
    LevelSettings* level = nullptr;
};

TEST_F(RestartableObjectTest, WakingWithoutAManagerCreatesOneWithTheFullStartUp) {
    PlaceSceneAssets();
    ASSERT_EQ(GameManager::Current(), nullptr);
    Member& member = AddMember();
    GameManager* manager = GameManager::Current();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->GetGameObject().Name(), "GAME MANAGER Instance");
    EXPECT_EQ(scene.Find("GAME MANAGER Instance"), &manager->GetGameObject());
    EXPECT_NE(scene.Find("LEVEL MANAGER"), nullptr);
    EXPECT_EQ(manager->CurrentLevelSettings(), level);
    EXPECT_TRUE(log.Contains(engine::core::LogLevel::Warning, "using default game settings"));
    Frame();
    EXPECT_EQ(member.levelChanges, 1);
    EXPECT_EQ(member.lastLevel, level);
    // A second member joins the same manager.
    AddMember("Second");
    EXPECT_EQ(GameManager::Current(), manager);
}

TEST_F(RestartableObjectTest, TheManagersStartRaisesPauseFalse) {
    PlaceSceneAssets();
    GameManager& manager = AddManager();
    Member& member = AddMember();
    PauseOnly& pausable = scene.CreateGameObject("Ship").AddComponent<PauseOnly>();
    manager.SubscribeToPause(&pausable);
    // The qualified call skips Member's override, so `pauses` stays empty and the one false
    // expected below comes from the raise.
    member.RestartableObject::SetPause(true);  // so that only the raise can clear it
    Frame();
    EXPECT_EQ(member.pauses, std::vector<bool>{false});
    EXPECT_FALSE(member.Paused());
    EXPECT_EQ(pausable.pauses, std::vector<bool>{false});
}

TEST_F(RestartableObjectTest, AConstructedMemberIsPausedUntilItWakes) {
    // Built outside the scene, so it never wakes and keeps the state its constructor gave it.
    Member unattached;
    EXPECT_TRUE(unattached.Paused());
}

TEST_F(RestartableObjectTest, WokenButNotStartedMembersSkipRestartsButGetLevelChanges) {
    PlaceSceneAssets();
    GameManager& manager = AddManager();
    Frame();
    Member& late = AddMember();  // woken; starts only in the next frame
    RaiseRestart(manager);
    EXPECT_EQ(late.restarts, 0);
    manager.EndGame(false);
    manager.NextLevel();
    // Called by hand because a Frame() here would also start `late`. The call raises a restart
    // too, which `late` still skips.
    manager.LevelChanged(level);
    EXPECT_EQ(late.levelChanges, 1);
    EXPECT_EQ(late.clears, 1);
    EXPECT_EQ(late.restarts, 0);
    Frame();
    RaiseRestart(manager);
    EXPECT_EQ(late.restarts, 1);
}

TEST_F(RestartableObjectTest, MembersCreatedDuringARaiseAreNotReachedByIt) {
    PlaceSceneAssets();
    GameManager& manager = AddManager();
    Member& first = AddMember();
    Member* created = nullptr;
    first.onLevelChanged = [&] {
        // Without this guard the level change raised further down would make another member and
        // point `created` at it.
        if (!created) {
            created = &AddMember("Created");
        }
    };
    Frame();  // the manager's start raises the level change
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(first.levelChanges, 1);
    // Waking inside the raise adds the new member to the hub while the delivery is under way, yet
    // that delivery covers only those who had joined when it began.
    EXPECT_EQ(created->levelChanges, 0);
    EXPECT_EQ(created->pauses, std::vector<bool>{false});  // the pause raise began after it joined
    manager.EndGame(false);
    manager.NextLevel();
    manager.LevelChanged(level);
    EXPECT_EQ(created->levelChanges, 1);
}

TEST_F(RestartableObjectTest, RemovalTakesOneOccurrenceFromEachList) {
    PlaceSceneAssets();
    GameManager& manager = AddManager();
    Member& member = AddMember();  // joined once by its wake
    // The occurrences run 1 by waking, 3 after these two calls, then 2, 1 and 0 with the removals.
    // Each raise delivers once per occurrence, so the first frame gives two level changes and the
    // later one brings the total to three.
    manager.SubscribeToEvents(&member);
    manager.SubscribeToEvents(&member);
    manager.UnsubscribeFromEvents(&member);  // two occurrences left in each list
    Frame();
    EXPECT_EQ(member.levelChanges, 2);
    EXPECT_EQ(member.pauses.size(), 2u);
    manager.UnsubscribeFromEvents(&member);  // one left
    RaiseRestart(manager);
    EXPECT_EQ(member.restarts, 1);
    manager.EndGame(false);
    manager.NextLevel();
    EXPECT_EQ(member.clears, 1);
    manager.LevelChanged(level);
    EXPECT_EQ(member.levelChanges, 3);
    // One from RaiseRestart and one that came with LevelChanged.
    EXPECT_EQ(member.restarts, 2);
    manager.UnsubscribeFromEvents(&member);  // none left
    manager.UnsubscribeFromEvents(&member);  // not there: nothing
    RaiseRestart(manager);
    EXPECT_EQ(member.restarts, 2);
}

TEST_F(RestartableObjectTest, AMemberCreatedByARestartIsNotRestartedByIt) {
    PlaceSceneAssets();
    GameManager& manager = AddManager();
    Member& first = AddMember();
    Member* created = nullptr;
    first.onRestart = [&] {
        if (!created) {
            created = &AddMember("Created");
        }
    };
    Frame();
    RaiseRestart(manager);
    ASSERT_NE(created, nullptr);
    // Two rules hold it back here: it joined after the raise began, and it has not started. The
    // next frame starts it, so the second raise brings it to 1 and `first` to 2.
    EXPECT_EQ(created->restarts, 0);
    Frame();
    RaiseRestart(manager);
    EXPECT_EQ(first.restarts, 2);
    EXPECT_EQ(created->restarts, 1);
}

// Every list is raised after the absent object's subscription: a handler on nothing would crash,
// and the member beside it still hears each raise once.
TEST_F(RestartableObjectTest, SubscribingAnAbsentObjectDoesNothing) {
    PlaceSceneAssets();
    GameManager& manager = AddManager();
    manager.SubscribeToEvents(nullptr);
    Member& member = AddMember();
    Frame();  // level change and pause
    RaiseRestart(manager);
    manager.EndGame(false);
    manager.NextLevel();  // level clear
    EXPECT_EQ(member.levelChanges, 1);
    EXPECT_EQ(member.pauses, std::vector<bool>{false});
    // Stays at one because the test stops at NextLevel; the further restart would come only with
    // LevelChanged.
    EXPECT_EQ(member.restarts, 1);
    EXPECT_EQ(member.clears, 1);
}

TEST_F(RestartableObjectTest, ADestroyedMemberIsReachedUntilTheEndOfItsFrameOnly) {
    PlaceSceneAssets();
    GameManager& manager = AddManager();
    // Kept outside the member, because `member` is a dangling reference after the frame that
    // destroys it and its own counter can't be read any more.
    int restarts = 0;
    Member& member = AddMember();
    member.onRestart = [&restarts] { ++restarts; };
    Frame();
    scene.Destroy(member.GetGameObject());
    RaiseRestart(manager);  // still in the scene until the end of the frame
    EXPECT_EQ(restarts, 1);
    Frame();
    RaiseRestart(manager);
    EXPECT_EQ(restarts, 1);
}

TEST_F(RestartableObjectTest, ADestroyedMemberLeavesTheHubWithoutMakingAManager) {
    PlaceSceneAssets();
    GameManager& manager = AddManager();
    Member& member = AddMember();
    Frame();
    scene.Destroy(manager.GetGameObject());
    scene.Destroy(member.GetGameObject());
    // Both go at the end of the same frame. A member that left through the access that makes a
    // missing manager could bring a new one into the scene during the teardown, which the two
    // checks below rule out.
    Frame();
    EXPECT_EQ(GameManager::Current(), nullptr);
    EXPECT_EQ(scene.Find("GAME MANAGER Instance"), nullptr);
}

}  // namespace
}  // namespace FloeRunner
