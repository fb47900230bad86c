/*
 * Drives a GameManager through runs in a small scene built from inline JSON templates, and checks
 * what reaches the interface, saves, analytics, haptics, audio and other components. A tap takes
 * the status from AwaitStart to SessionActive; reaching the finish gives GameEnded, and the
 * counting window turns that into GameResultCounted, while a lost run gets there directly. From
 * there Restart leads back to AwaitStart, and NextLevel goes through ChangingLevel until the new
 * level reports itself a frame later. Tests that loop over cases reuse one fixture, so they clear
 * the scene, and where needed the recorded calls and the saved level, between cases.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/AssetError.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/Instantiate.h"
#include "engine/assets/Resources.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/platform/AppEvents.h"
#include "engine/platform/Haptics.h"
#include "engine/platform/Input.h"
#include "engine/platform/StoredSettings.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/audio/AudioMaster.h"
#include "game/flow/GameCamera.h"
#include "game/flow/GameManager.h"
#include "game/flow/GamePlayer.h"
#include "game/flow/LevelManager.h"
#include "game/flow/LevelSettings.h"
#include "game/flow/RestartableObject.h"
#include "game/ui/CompleteWindow.h"
#include "game/ui/Interface.h"
#include "game/ui/PointsCountWindow.h"
#include "game/vantor/Analytics.h"
#include "game/vantor/Saves.h"
#include "tests/support/GameTest.h"
#include "tests/support/TempDir.h"

namespace FloeRunner {
namespace {

using engine::assets::Resources;
using engine::platform::HapticPulse;
using engine::platform::Haptics;
using engine::platform::InputEvent;
using engine::platform::StoredSettings;
using floerunner::testing::TempDir;
using Status = GameManager::GameStatus;
using Vantor::Analytics::Analytics;
using Vantor::Saves::Saves;

// What the three analytics callbacks were raised with.
std::vector<int> starts, completes, fails;
// The analytics callbacks are free functions, so what they record sits at file level and outlives
// a fixture. The fixture's constructor empties the three vectors before it subscribes them, and
// looping tests clear them again where exact contents matter.
void OnStart(int level) {
    starts.push_back(level);
}
void OnComplete(int level) {
    completes.push_back(level);
}
void OnFail(int level) {
    fails.push_back(level);
}

// The interface root with a start panel, a label, both end windows (the complete one with a
// 100-pixel next button in the middle of the screen) and the counting window.
constexpr const char* kUi = R"({"name": "UI",
  "components": [{"type": "Canvas"},
                 {"type": "Interface", "_startState": {"ref": "Start"}, "_levelLabel": {"ref": "Label"},
                  "_windows": {"Complete": {"ref": "Complete"}, "Fail": {"ref": "Fail"}},
                  "_pointsCountWindow": {"ref": "Counter"}}],
  "children": [{"name": "Start"}, {"name": "Label", "components": [{"type": "Text"}]},
               {"name": "Complete", "active": false,
                "components": [{"type": "CanvasGroup"}, {"type": "CompleteWindow"}],
                "children": [{"name": "Next", "components": [
                 {"type": "RectTransform", "sizeDelta": [200, 200]}, {"type": "Image"},
                 {"type": "Button"}]}]},
               {"name": "Fail", "active": false,
                "components": [{"type": "CanvasGroup"}, {"type": "FailWindow"}]},
               {"name": "Counter", "active": false, "components": [{"type": "PointsCountWindow"}]}]})";

// The same without the counting window.
constexpr const char* kUiWithoutCounter = R"({"name": "UI",
  "components": [{"type": "Interface", "_startState": {"ref": "Start"},
                  "_windows": {"Complete": {"ref": "Complete"}, "Fail": {"ref": "Fail"}}}],
  "children": [{"name": "Start"},
               {"name": "Complete", "active": false,
                "components": [{"type": "CanvasGroup"}, {"type": "CompleteWindow"}]},
               {"name": "Fail", "active": false,
                "components": [{"type": "CanvasGroup"}, {"type": "FailWindow"}]}]})";

// Counts what the hub delivers, into counters that outlive it.
class RestartCounter : public RestartableObject {
public:
    // Counts held in the component itself, readable only while it lives. This is enough for a
    // member outside the level, such as the one Build makes.
    int restarts = 0;
    int levelChanges = 0;
    // Optional counters owned by the test, null unless set. They must outlive this component: a
    // member placed under a level is destroyed with it, and a late delivery could then be read
    // only from outside.
    int* restartsSeen = nullptr;
    int* levelChangesSeen = nullptr;

    // Raised when a level is announced, which is not the same as a restart: the manager's start
    // announces the level to the members, so this count reaches 1 while restarts stays 0.
    void LevelChanged(LevelSettings*) override {
        ++levelChanges;
        if (levelChangesSeen) {
            ++*levelChangesSeen;
        }
    }

protected:
    void LevelRestart() override {
        ++restarts;
        if (restartsSeen) {
            ++*restartsSeen;
        }
    }
};

// Plays the ship's part: a crowd of `count` of at most `maxCount`, and what the manager asked.
class TestPlayer : public GamePlayer {
public:
    // Read by the manager when the run reaches the finish, so a test has to set both before
    // EndGame(true); Finish does that. A maxCount of 0 is legal here and counts as nothing
    // carried.
    int count = 0;
    int maxCount = 100;
    GameManager* preparedBy = nullptr;
    int restarts = 0;
    int runs = 0;
    float trackPc = 0.0f;

    // Remembers who prepared it and sets both life-cycle flags by hand, since the base class's
    // Prepare is not called from here.
    void Prepare(GameManager& gm) override {
        preparedBy = &gm;
        _awoken = _started = true;
    }
    void StartRun() override { ++runs; }
    int AnimalsCount() const override { return count; }
    int AnimalsMaxCount() const override { return maxCount; }
    // Capped at maxCount but not at zero: with 5 of 100 on board, adding 100 gives min(105, 100) =
    // 100, while a negative x larger than the count would leave a negative number.
    void ChangeAnimalsCount(int x) override { count = std::min(count + x, maxCount); }
    void TEST_SetTrackPc(float x) override { trackPc = x; }

protected:
    void LevelRestart() override { ++restarts; }
};

// A camera rig that does nothing but remember which manager prepared it, so the tests need no real
// camera settings or target.
class TestCamera : public GameCamera {
public:
    GameManager* preparedBy = nullptr;
    void Prepare(GameManager& gm) override { preparedBy = &gm; }
};

// Holds the scene's main objects as plain pointers that Build fills in. The scene owns them, so
// after ClearScene they dangle until the next Build replaces them.
class GameManagerTest : public floerunner::testing::GameTest {
protected:
    // The templates and the two component types have to be in place before a test instantiates
    // anything: a template that names "TestPlayer" or "TestCamera" can be read only once the
    // registry knows that type.
    GameManagerTest() {
        overlay.Write("Test/UI.json", kUi);
        overlay.Write("Test/UIWithoutCounter.json", kUiWithoutCounter);
        overlay.Write("Test/RepeatingManager.json",
                      R"({"name": "GAME MANAGER",
                          "components": [{"type": "GameManager", "_TEST_repeatLevel": true}]})");
        overlay.Write("Test/TestKeyManager.json",
                      R"({"name": "GAME MANAGER",
                          "components": [{"type": "GameManager", "_useTestkeys": true}]})");
        auto& registry = engine::assets::ComponentRegistry::Global();
        registry.Add<TestPlayer>("TestPlayer");
        registry.Add<TestCamera>("TestCamera");
        starts.clear();
        completes.clear();
        fails.clear();
        Analytics::OnLevelStart.Add(&OnStart);
        Analytics::OnLevelComplete.Add(&OnComplete);
        Analytics::OnLevelFail.Add(&OnFail);
    }

    // The main scene: interface, a placed level, the manager (from `managerTemplate` when
    // `fromTemplate`); then its first frame.
    void Build(bool fromTemplate = false, const char* uiTemplate = "Test/UI") {
        // The interface and the level are made before the manager, which then finds them at its
        // start instead of being handed them. The events are subscribed before the first frame
        // runs, so nothing raised from the start on is missed.
        ui = engine::assets::Instantiate(scene, Resources::LoadTemplate(uiTemplate))
                 .GetComponent<Interface>();
        level = &scene.CreateGameObject("Level").AddComponent<LevelSettings>();
        PlaceManager(fromTemplate);
        // A hub member outside the level: it survives a level change, so its counts span the old
        // level and the new one.
        counter = &scene.CreateGameObject("Member").AddComponent<RestartCounter>();
        manager->SessionStartEvent.Add(this, &GameManagerTest::OnSessionStart);
        manager->SessionEndEvent.Add(this, &GameManagerTest::OnSessionEnd);
        manager->LevelClearEvent.Add(this, &GameManagerTest::OnLevelClear);
        // The complete window's next button, straight to the manager.
        if (CompleteWindow* complete = ui->Windows().Complete.Get()) {
            // Relies on the button object being the first child of the complete window in kUi; a
            // child put before it there would make the component lookup fail. Clicking it calls
            // NextLevel with nothing in between.
            complete->GetTransform()
                .Children()
                .front()
                ->GetGameObject()
                .GetComponent<engine::ui::Button>()
                ->Clicked.Add(manager, &GameManager::NextLevel);
        }
        Frame();
    }
    // The manager, the player and the camera, placed as a scene file places them: all exist
    // before the manager wakes first (a player waking alone would make a manager of its own).
    // Without `placeMainElements` the manager makes them from their templates.
    void PlaceManager(bool fromTemplate = false) {
        // Nothing wakes while the objects are being added. The roots are then handed over in list
        // order, so the manager has to stay the first entry.
        scene.SuspendWaking();
        std::vector<engine::core::GameObject*> roots;
        roots.push_back(fromTemplate ? &engine::assets::Instantiate(
                                           scene, Resources::LoadTemplate(managerTemplate))
                                     : &scene.CreateGameObject("GAME MANAGER"));
        // A manager added directly has its default settings; one from a template carries the flag
        // the template sets. Tests choose the template through managerTemplate, which has to be
        // changed before Build.
        manager = fromTemplate ? roots[0]->GetComponent<GameManager>()
                               : &roots[0]->AddComponent<GameManager>();
        // When this is skipped, player and camera stay null, so helpers that go through player,
        // such as Finish and Win, cannot be used.
        if (placeMainElements) {
            roots.push_back(&scene.CreateGameObject("Player"));
            player = &roots.back()->AddComponent<TestPlayer>();
            roots.push_back(&scene.CreateGameObject("Camera"));
            camera = &roots.back()->AddComponent<TestCamera>();
        }
        scene.ResumeWaking(roots);
    }
    // Level templates in the overlay, so that NextLevel can load them.
    void WriteLevels() {
        // Three templates serve higher level numbers too: a test that goes on to level 5 still
        // gets a new level from them.
        for (int i = 0; i < 3; ++i) {
            overlay.Write("Levels/Level_" + std::to_string(i) + ".json",
                          R"({"name": "Level", "components": [{"type": "LevelSettings"}]})");
        }
    }
    // One frame; a tap lands away from every button.
    void Frame(bool tap = false) {
        // Queues a press without a release, which is enough to start a run. The point (100, 300)
        // misses the next button, so a tap cannot change the level by accident.
        if (tap) {
            Press(InputEvent::Kind::Down, 100.0f, 300.0f);
        }
        // This class's Frame hides the base's, so the call has to be qualified; an unqualified one
        // would call itself without end.
        GameTest::Frame();
    }
    // One frame in which the pointer goes down and up on the complete window's next button.
    void ClickNext() {
        // Both events are queued before the one frame runs, so the button sees the press and the
        // release together and the click falls in that frame.
        Press(InputEvent::Kind::Down, 270.0f, 480.0f);
        Press(InputEvent::Kind::Up, 270.0f, 480.0f);
        GameTest::Frame();
    }
    // Ends the run at the finish with `count` of at most `maxCount` penguins on board.
    void Finish(int count, int maxCount = 100) {
        // The counts go in first because EndGame works out the carried share: Finish(30) means 30
        // of 100, just enough to win, and Finish(29) is a fail.
        player->count = count;
        player->maxCount = maxCount;
        manager->EndGame(true);
    }
    // Plays the run to a win with every penguin on board, until the complete window takes
    // presses (its fade-in starts a second after it is asked for).
    void Win() {
        // Ends at GameResultCounted with the complete window up, ready for ClickNext. The ASSERT
        // inside returns from this helper only, so the calling test would carry on after a
        // failure.
        Frame(true);
        Finish(100);
        CountingTime();
        ASSERT_EQ(manager->Status(), Status::GameResultCounted);
        Frames(66);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            Frame();
        }
    }
    // Longer than the counting window's two seconds.
    void CountingTime() {
        // The loop has to outlast the count or the status stays GameEnded. At 60 frames a second,
        // 130 frames are about 2.17 seconds, a small margin over two.
        for (int i = 0; i < 130; ++i) {
            Frame();
        }
    }
    // Brings a freshly built scene to `status` by the shortest route. GameEnded leaves the
    // counting window still running, whereas the two later statuses go through a lost run, which
    // skips the counting and so leaves the saved level alone. No frame may run between reaching
    // ChangingLevel and using it, since the next one ends that status.
    void Reach(Status status) {
        if (status != Status::AwaitStart) {
            Frame(true);
        }
        if (status == Status::GameEnded) {
            Finish(50);
        }
        if (status == Status::GameResultCounted || status == Status::ChangingLevel) {
            manager->EndGame(false);
        }
        if (status == Status::ChangingLevel) {
            WriteLevels();
            manager->NextLevel();  // until the new level starts in the next frame
        }
        ASSERT_EQ(manager->Status(), status);
    }
    // Lets one test build several scenes in turn: the frame after the Destroy calls carries out
    // the removal, so the next Build does not find the old manager or interface. Counters in the
    // fixture and at file level keep their values.
    void ClearScene() {
        for (engine::core::GameObject* root : scene.Roots()) {
            scene.Destroy(*root);
        }
        Frame();
    }
    // Works because Find passes over inactive objects: the end windows and the counter exist from
    // the start but are inactive until they are needed, and a hidden start panel is not found
    // either.
    bool Shown(const char* name) const { return scene.Find(name) != nullptr; }

    // Subscribed by Build for each new manager, so these records add up over the cases of a loop
    // unless the test clears them or compares with an earlier value.
    void OnSessionStart() { ++sessionStarts; }
    // The flag says whether the finish was reached, not whether the level was won: arriving with
    // too few on board still records true.
    void OnSessionEnd(bool reachedFinish) { sessionEnds.push_back(reachedFinish); }
    void OnLevelClear() { ++levelClears; }

    engine::core::LogCapture log;
    Interface* ui = nullptr;
    LevelSettings* level = nullptr;
    TestPlayer* player = nullptr;
    TestCamera* camera = nullptr;
    GameManager* manager = nullptr;
    // What PlaceManager places.
    bool placeMainElements = true;
    // Looked up only when PlaceManager is told to use a template; otherwise its value has no
    // effect.
    const char* managerTemplate = "Test/RepeatingManager";
    RestartCounter* counter = nullptr;
    int sessionStarts = 0;
    std::vector<bool> sessionEnds;
    int levelClears = 0;
};

// The scene has neither settings nor a level manager, so the one frame run by Build has to supply
// them, with a warning for each group of default settings. The label shows the stored number plus
// one: level 0 reads "LEVEL 1".
TEST_F(GameManagerTest, StartUpMakesMissingPartsAndAwaitsTheFirstTap) {
    Build();
    EXPECT_EQ(GameManager::Current(), manager);
    EXPECT_TRUE(log.Contains(engine::core::LogLevel::Warning, "using default player settings"));
    EXPECT_TRUE(log.Contains(engine::core::LogLevel::Warning, "using default camera settings"));
    EXPECT_TRUE(log.Contains(engine::core::LogLevel::Warning, "using default game settings"));
    EXPECT_NE(scene.Find("LEVEL MANAGER"), nullptr);
    EXPECT_EQ(manager->CurrentLevelSettings(), level);
    EXPECT_EQ(manager->Status(), Status::AwaitStart);
    EXPECT_FALSE(manager->IsPaused());
    EXPECT_EQ(ui->CurrentWindow(), WindowType::Start);
    EXPECT_TRUE(Shown("Start"));
    EXPECT_EQ(scene.Find("Label")->GetComponent<engine::ui::Text>()->GetText(), "LEVEL 1");
}

// The stored number goes to analytics unchanged: a saved level of 2 is reported as 2, though the
// label counts from one.
TEST_F(GameManagerTest, TheFirstTapStartsTheRun) {
    Saves::SetLevel(2);
    Build();
    Frame(true);
    EXPECT_EQ(manager->Status(), Status::SessionActive);
    EXPECT_TRUE(manager->SessionStarted());
    EXPECT_EQ(ui->CurrentWindow(), WindowType::Game);
    EXPECT_FALSE(Shown("Start"));
    EXPECT_EQ(starts, std::vector<int>{2});
    EXPECT_EQ(sessionStarts, 1);
}

// ChangingLevel lasts one frame: a tap in it is the click test's.
TEST_F(GameManagerTest, TapsOutsideAwaitStartStartNothing) {
    // The loop shares one fixture, so earlier runs have already added to the records; comparing
    // with the values from before the taps isolates the case. In the GameEnded case the few frames
    // run here are far fewer than the count needs, so the status cannot move on by itself.
    for (Status status : {Status::SessionActive, Status::GameEnded, Status::GameResultCounted}) {
        SCOPED_TRACE(static_cast<int>(status));
        Build();
        Reach(status);
        const auto startsBefore = starts.size();
        const int sessionStartsBefore = sessionStarts;
        Frame(true);
        Frame(true);
        EXPECT_EQ(manager->Status(), status);
        EXPECT_EQ(starts.size(), startsBefore);
        EXPECT_EQ(sessionStarts, sessionStartsBefore);
        ClearScene();
    }
}

TEST_F(GameManagerTest, RestartActsOnlyOnceTheResultIsCounted) {
    // GameResultCounted is left out because it is the one status in which Restart is meant to act;
    // the next test covers it.
    for (Status status :
         {Status::AwaitStart, Status::SessionActive, Status::GameEnded, Status::ChangingLevel}) {
        SCOPED_TRACE(static_cast<int>(status));
        Build();
        Reach(status);
        const WindowType window = ui->CurrentWindow();
        manager->Restart();
        EXPECT_EQ(manager->Status(), status);
        EXPECT_EQ(ui->CurrentWindow(), window);
        // Zero covers the member's whole life, the start included: the manager's start announces
        // the level to the hub's members but does not restart them.
        EXPECT_EQ(counter->restarts, 0);
        ClearScene();
    }
}

// A retry keeps the same level object, so there is no LevelClearEvent, and the status is back at
// AwaitStart within the call itself, with no frame in between.
TEST_F(GameManagerTest, RestartAfterAFailReplaysTheLevel) {
    Build();
    Reach(Status::GameResultCounted);
    manager->Restart();
    EXPECT_EQ(manager->Status(), Status::AwaitStart);
    EXPECT_EQ(counter->restarts, 1);
    EXPECT_EQ(ui->CurrentWindow(), WindowType::Start);
    EXPECT_TRUE(Shown("Start"));
    EXPECT_EQ(levelClears, 0);
    Frames(15);  // the fail window's fade-out
    EXPECT_FALSE(Shown("Fail"));
}

// The outcome reaches the disk as it is decided, not only when the app is paused or quits: a
// player whose game is killed later keeps a won level. A fail, then a retry that wins.
TEST_F(GameManagerTest, AWonOrFailedLevelIsWrittenToDiskAtOnce) {
    // A StoredSettings made from this path reads the file itself, so the checks below do not see
    // values that are merely held in memory. The fallback of -1 would expose a missing "Level"
    // entry, which a fallback of 0 would hide in the failed round.
    const std::filesystem::path file = data.Path() / "settings.json";
    Build();
    // Both rounds run in the same scene. Carrying 0 fails and leaves 0 on disk; Restart then
    // allows a second run, and carrying 100 wins and stores 1.
    for (const int carried : {0, 100}) {
        SCOPED_TRACE(carried);
        Frame(true);
        Finish(carried);
        CountingTime();
        ASSERT_EQ(manager->Status(), Status::GameResultCounted);
        ASSERT_TRUE(std::filesystem::exists(file));
        EXPECT_EQ(engine::platform::StoredSettings(file).GetInt("Level", -1), carried ? 1 : 0);
        manager->Restart();
        Frames(15);
    }
}

// An announcement at the wrong moment must change neither the status nor the current level, even
// though the settings passed are valid and in the scene.
TEST_F(GameManagerTest, LevelChangedActsOnlyWhileChangingLevel) {
    for (Status status : {Status::AwaitStart, Status::SessionActive, Status::GameEnded,
                          Status::GameResultCounted}) {
        SCOPED_TRACE(static_cast<int>(status));
        Build();
        Reach(status);
        LevelSettings& other = scene.CreateGameObject("Other").AddComponent<LevelSettings>();
        manager->LevelChanged(&other);
        EXPECT_EQ(manager->Status(), status);
        EXPECT_EQ(manager->CurrentLevelSettings(), level);
        EXPECT_EQ(counter->restarts, 0);
        ClearScene();
    }
}

// Calls LevelChanged by hand before the frame in which the loaded level would report itself, so
// the manager has to take whichever level is announced. The single clear comes from NextLevel, not
// from this call.
TEST_F(GameManagerTest, LevelChangedWhileChangingLevelRestartsOnTheNewLevel) {
    Build();
    Reach(Status::ChangingLevel);
    EXPECT_EQ(levelClears, 1);
    LevelSettings& next = scene.CreateGameObject("Next").AddComponent<LevelSettings>();
    manager->LevelChanged(&next);
    EXPECT_EQ(manager->Status(), Status::AwaitStart);
    EXPECT_EQ(manager->CurrentLevelSettings(), &next);
    EXPECT_EQ(counter->restarts, 1);
    EXPECT_EQ(ui->CurrentWindow(), WindowType::Start);
}

// The 40 penguins on board matter: 40 of 100 would win at the finish, so this shows that a lost
// run ignores the share, skips the counting window and leaves the saved level at 3.
TEST_F(GameManagerTest, LosingTheLastLifeFailsAtOnce) {
    Saves::SetLevel(3);
    Build();
    Frame(true);
    player->count = 40;
    manager->EndGame(false);
    EXPECT_EQ(sessionEnds, std::vector<bool>{false});
    EXPECT_EQ(manager->Status(), Status::GameResultCounted);
    EXPECT_EQ(ui->CurrentWindow(), WindowType::Fail);
    EXPECT_TRUE(Shown("Fail"));
    EXPECT_FALSE(Shown("Counter"));
    EXPECT_EQ(fails, std::vector<int>{3});
    EXPECT_EQ(Haptics::Played(), std::vector<HapticPulse>{HapticPulse::Failure});
    EXPECT_EQ(Saves::Level(), 3);
}

TEST_F(GameManagerTest, TheFinishHandsTheCarriedShareToTheCountingWindow) {
    // The limits lie at 30, 50 and 80 percent: 30 of 100 wins with one star, 29 fails with none. A
    // maximum of 0 is the division edge case, and both 0 of 0 and 5 of 0 must count as a fail.
    struct Case {
        int count, maxCount;
        bool wins;
        int stars;
    };
    for (const Case& c : {Case{30, 100, true, 1}, Case{29, 100, false, 0}, Case{50, 100, true, 2},
                          Case{80, 100, true, 3}, Case{0, 0, false, 0}, Case{5, 0, false, 0}}) {
        SCOPED_TRACE(std::to_string(c.count) + "/" + std::to_string(c.maxCount));
        // A won case stores level 1 and adds to the records, so these are reset for the checks to
        // hold in whatever order the cases run.
        Saves::SetLevel(0);
        starts.clear();
        completes.clear();
        fails.clear();
        sessionEnds.clear();
        Build();
        Frame(true);
        Finish(c.count, c.maxCount);
        EXPECT_EQ(sessionEnds, std::vector<bool>{true});
        // The outcome is still open here: the stars are known at once, but the status, the end
        // window, the analytics and the save wait for the counting to finish.
        EXPECT_EQ(manager->Status(), Status::GameEnded);
        EXPECT_EQ(ui->CurrentWindow(), WindowType::Game);
        ASSERT_TRUE(Shown("Counter"));
        EXPECT_EQ(ui->PointsCountWindow()->StarsGathered(), c.stars);
        CountingTime();
        EXPECT_EQ(manager->Status(), Status::GameResultCounted);
        EXPECT_EQ(ui->CurrentWindow(), c.wins ? WindowType::Complete : WindowType::Fail);
        EXPECT_EQ(completes.size(), c.wins ? 1u : 0u);
        EXPECT_EQ(fails.size(), c.wins ? 0u : 1u);
        EXPECT_EQ(Saves::Level(), c.wins ? 1 : 0);
        ClearScene();
    }
}

TEST_F(GameManagerTest, TheCountingWindowsActionsActOnlyWhileTheRunHasEnded) {
    // `after` is what happens to the manager while the counting window is still busy, and `status`
    // and `fails` are what must remain after its callbacks have come too late.
    struct Case {
        const char* name;
        void (*after)(GameManager&);
        Status status;
        int fails;
    };
    const Case cases[] = {
        {"StartSession", [](GameManager& m) { m.StartSession(); }, Status::SessionActive, 0},
        // No level templates: the level stays and is announced again, which hides the counter.
        {"NextLevel", [](GameManager& m) { m.NextLevel(); }, Status::AwaitStart, 0},
        {"EndGame(false)", [](GameManager& m) { m.EndGame(false); }, Status::GameResultCounted, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fails.clear();
        Build();
        Frame(true);
        // Everyone is on board, so a late callback that was still obeyed would show up as a
        // completed level and a saved level of 1.
        Finish(100);
        c.after(*manager);
        CountingTime();
        EXPECT_EQ(manager->Status(), c.status);
        EXPECT_TRUE(completes.empty());
        EXPECT_EQ(static_cast<int>(fails.size()), c.fails);
        EXPECT_EQ(Saves::Level(), 0);
        ClearScene();
    }
}

// The win is reported as 4 and then stored as 5, so the new level's label reads "LEVEL 6" and its
// start is reported as 5. Raising the number before reporting it would credit the win to a level
// not yet played.
TEST_F(GameManagerTest, AWinReportsTheLevelBeforeItsIncrement) {
    WriteLevels();
    Saves::SetLevel(4);
    Build();
    Frame(true);
    Finish(100);
    CountingTime();
    EXPECT_EQ(completes, std::vector<int>{4});
    EXPECT_EQ(Saves::Level(), 5);
    EXPECT_TRUE(Shown("Complete"));
    EXPECT_EQ(Haptics::Played(), std::vector<HapticPulse>{HapticPulse::Success});

    manager->NextLevel();
    // NextLevel replaces the current settings within the call, but the status waits for the new
    // level to start. A frame has to run before the restart and the new label can be checked.
    EXPECT_EQ(manager->Status(), Status::ChangingLevel);
    EXPECT_EQ(levelClears, 1);
    EXPECT_NE(manager->CurrentLevelSettings(), level);
    Frame();  // the new level starts and reports itself
    EXPECT_EQ(manager->Status(), Status::AwaitStart);
    EXPECT_EQ(counter->restarts, 1);
    EXPECT_EQ(scene.Find("Label")->GetComponent<engine::ui::Text>()->GetText(), "LEVEL 6");
    Frame(true);
    EXPECT_EQ(starts, (std::vector<int>{4, 5}));
}

// The run keeps the saves' helper in its scene, as the app's does.
TEST_F(GameManagerTest, AWinStoresTheNextLevelAndQuittingKeepsIt) {
    // The stored number is read twice from the file, after the win and after the quit event,
    // because a write made on quitting could otherwise put an older number back.
    Saves::SetLevel(2);
    Build();
    Frame(true);
    Finish(100);
    CountingTime();
    ASSERT_EQ(Saves::Level(), 3);
    EXPECT_EQ(StoredSettings(data.Path() / "settings.json").GetInt("Level", -1), 3);

    run.AppEvents().Quit();  // as the app does when it quits
    EXPECT_EQ(StoredSettings(data.Path() / "settings.json").GetInt("Level", -1), 3);
}

// Build(true) takes the manager whose template turns the repeat mode on. NextLevel then goes
// straight to AwaitStart on the same level, without passing through ChangingLevel, while the win
// still raises the saved number to 1.
TEST_F(GameManagerTest, TheRepeatModeReplaysWithoutClearingTheLevel) {
    Build(true);
    Frame(true);
    Finish(100);
    CountingTime();
    ASSERT_EQ(Saves::Level(), 1);
    manager->NextLevel();
    EXPECT_EQ(manager->Status(), Status::AwaitStart);
    EXPECT_EQ(levelClears, 0);
    EXPECT_EQ(manager->CurrentLevelSettings(), level);
    EXPECT_EQ(counter->restarts, 1);
    EXPECT_EQ(Saves::Level(), 1);
    EXPECT_EQ(ui->CurrentWindow(), WindowType::Start);
}

TEST_F(GameManagerTest, TheStateDumpNamesTheStatus) {
    Build();
    Frame(true);
    const auto* type = engine::assets::ComponentRegistry::Global().Find(*manager);
    ASSERT_NE(type, nullptr);
    // Without this flag a renamed or unregistered field would pass unnoticed, since the loop would
    // end without having compared anything.
    bool found = false;
    for (const auto& field : type->Fields()) {
        if (field->Name() == "_status") {
            EXPECT_EQ(field->Write(*manager), "SessionActive");
            found = true;
        }
    }
    EXPECT_TRUE(found);
}

// What the game keeps while it runs is shown in the dump but no template may set it.
TEST_F(GameManagerTest, ATemplateThatSetsRunTimeStateIsRefused) {
    // `value` is pasted into the JSON as it stands, so text has to bring its own quotes. The first
    // case becomes {"components": [{"type": "GameManager", "_status": "SessionActive"}]}.
    struct Case {
        const char* component;
        const char* field;
        const char* value;
    };
    for (const Case& c :
         {Case{"GameManager", "_status", "\"SessionActive\""},
          Case{"GameManager", "IsPaused", "true"}, Case{"PointsCountWindow", "_awoken", "true"},
          Case{"PointsCountWindow", "_count", "3"}}) {
        SCOPED_TRACE(c.field);
        // The name joins component and field, such as "Test/SetGameManager_status", so no case can
        // be given a template loaded for another.
        const std::string file = std::string("Test/Set") + c.component + c.field;
        overlay.Write(file + ".json", std::string(R"({"components": [{"type": ")") + c.component +
                                          R"(", ")" + c.field + R"(": )" + c.value + "}]}");
        try {
            Resources::LoadTemplate(file);
            ADD_FAILURE() << "loaded";
        } catch (const engine::assets::AssetError& e) {
            // The error has to lead a template's author to the spot: the file, a pointer such as
            // "/components/0/_status", and the reason.
            EXPECT_NE(e.File().find(file + ".json"), std::string::npos) << e.File();
            EXPECT_EQ(e.Pointer(), std::string("/components/0/") + c.field);
            EXPECT_EQ(e.Reason(), std::string("\"") + c.field + "\" of " + c.component +
                                      " is run-time state and cannot be set");
        }
    }
}

// Without a counting window nothing would call back: the outcome is decided at once.
TEST_F(GameManagerTest, WithoutACountingWindowTheFinishDecidesAtOnce) {
    // The limit is the same as with the counting window: 30 of 100 wins and 29 fails. Just the
    // wait is gone, and the logged error also names the outcome.
    struct Case {
        bool withInterface;
        int count;
        bool wins;
        const char* error;
    };
    const Case cases[] = {
        {false, 50, true,
         "no Interface in the scene; the result is not counted and the level is won"},
        {false, 29, false,
         "no Interface in the scene; the result is not counted and the level is failed"},
        {true, 30, true,
         "has no PointsCountWindow; the result is not counted and the level is won"},
        {true, 0, false,
         "has no PointsCountWindow; the result is not counted and the level is failed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        completes.clear();
        fails.clear();
        Saves::SetLevel(0);
        if (c.withInterface) {
            engine::assets::Instantiate(scene, Resources::LoadTemplate("Test/UIWithoutCounter"));
        }
        // The scene is put together by hand because Build needs an interface: it reads the windows
        // through `ui`, which would be null in the first two cases.
        scene.CreateGameObject("Level").AddComponent<LevelSettings>();
        PlaceManager();
        // The first frame lets the manager start and wait; a tap can start the run from the second
        // on.
        Frame();
        Frame(true);
        ASSERT_EQ(manager->Status(), Status::SessionActive);
        Finish(c.count);
        EXPECT_EQ(manager->Status(), Status::GameResultCounted);
        EXPECT_TRUE(log.Contains(engine::core::LogLevel::Error, c.error));
        EXPECT_EQ(completes, c.wins ? std::vector<int>{0} : std::vector<int>{});
        EXPECT_EQ(fails, c.wins ? std::vector<int>{} : std::vector<int>{0});
        EXPECT_EQ(Saves::Level(), c.wins ? 1 : 0);
        if (c.withInterface) {
            EXPECT_TRUE(Shown(c.wins ? "Complete" : "Fail"));
        }
        ClearScene();
    }
}

// What the player sees of a level change: the click's frame ends while the level changes, the
// next frame waits for a tap, and the dying level hears nothing of the new one.
TEST_F(GameManagerTest, ANextLevelClickChangesTheLevelOverTwoFrames) {
    WriteLevels();
    Build();
    int oldRestarts = 0;
    int oldLevelChanges = 0;
    // A child of the level's object, so it is destroyed along with the level. Its results go to
    // the two locals above, which can still be read when the component is gone.
    auto& old =
        scene.CreateGameObject("Old member", &level->GetTransform()).AddComponent<RestartCounter>();
    old.restartsSeen = &oldRestarts;
    old.levelChangesSeen = &oldLevelChanges;
    Frame();  // the member starts
    Win();
    ASSERT_TRUE(Shown("Next"));

    // The click and the tap arrive in the same frame, yet the run must not start: the status is
    // ChangingLevel by then, and `starts` keeps its single entry.
    ClickNext();  // the press is a tap too
    EXPECT_EQ(manager->Status(), Status::ChangingLevel);
    EXPECT_EQ(levelClears, 1);
    EXPECT_EQ(counter->levelChanges, 1);  // the manager's start's
    EXPECT_EQ(oldLevelChanges, 0);        // it joined after that
    EXPECT_EQ(counter->restarts, 0);
    EXPECT_EQ(starts, std::vector<int>{0});
    EXPECT_EQ(scene.Find("Old member"), nullptr);  // gone with its level at the end of the frame

    Frame();
    EXPECT_EQ(manager->Status(), Status::AwaitStart);
    EXPECT_NE(manager->CurrentLevelSettings(), level);
    // The second announcement is the new level's. The lasting member gets it together with one
    // restart, while the destroyed member's counters stay at zero.
    EXPECT_EQ(counter->levelChanges, 2);
    EXPECT_EQ(counter->restarts, 1);
    EXPECT_EQ(oldLevelChanges, 0);
    EXPECT_EQ(oldRestarts, 0);
    EXPECT_EQ(starts, std::vector<int>{0});
    EXPECT_TRUE(Shown("Start"));
    EXPECT_EQ(scene.Find("Label")->GetComponent<engine::ui::Text>()->GetText(), "LEVEL 2");

    Frame(true);
    EXPECT_EQ(manager->Status(), Status::SessionActive);
    EXPECT_EQ(starts, (std::vector<int>{0, 1}));
}

// A next level that cannot be made keeps this one, which is announced again in the next frame:
// the game waits for a tap instead of for a level that never starts.
TEST_F(GameManagerTest, ABrokenNextLevelKeepsThisOneAndWaitsForATap) {
    // Each case breaks the template in another way: no file, no LevelSettings, a number too large
    // for a double (1e309), and JSON that breaks off. The manager must treat them alike and differ
    // in the logged error alone.
    struct Case {
        const char* name;
        const char* text;  // of Levels/Level_1; null: missing
        const char* error;
    };
    const Case cases[] = {
        {"missing", nullptr, "\"Levels/Level_1\" is missing"},
        {"without LevelSettings", R"({"name": "Level"})", "has no LevelSettings on its root"},
        {"number out of range",
         R"({"name": "Level", "components": [{"type": "LevelSettings", "_length": 1e309}]})",
         "Level_1.json"},
        {"syntax error", R"({"name": "Level", )", "Level_1.json"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        starts.clear();
        // Starting from 0 makes the win ask for level 1, which is the broken template.
        Saves::SetLevel(0);
        overlay.Write("Levels/Level_0.json",
                      R"({"name": "Level", "components": [{"type": "LevelSettings"}]})");
        // The file may be left from the previous case; removing one that does not exist is no
        // error. The null case relies on this, as nothing is written after it.
        std::filesystem::remove(overlay.Path() / "Levels/Level_1.json");
        if (c.text) {
            overlay.Write("Levels/Level_1.json", c.text);
        }
        // Without this a template loaded in an earlier case could be served from memory instead of
        // the file just written.
        Resources::ClearCache();
        Build();
        Win();
        // Taken before the click so that the later check counts the one restart caused by
        // announcing the old level again.
        const int restarts = counter->restarts;
        ClickNext();  // the press is a tap too
        EXPECT_TRUE(log.Contains(engine::core::LogLevel::Error, c.error));
        EXPECT_EQ(manager->Status(), Status::ChangingLevel);
        Frame();
        EXPECT_EQ(manager->Status(), Status::AwaitStart);
        EXPECT_EQ(manager->CurrentLevelSettings(), level);
        EXPECT_EQ(counter->restarts, restarts + 1);
        EXPECT_TRUE(Shown("Start"));
        Frame(true);
        EXPECT_EQ(manager->Status(), Status::SessionActive);
        // The level object stayed but the number did not: the win had already stored 1, so the
        // next run is reported as level 1.
        EXPECT_EQ(starts, (std::vector<int>{0, 1}));
        ClearScene();
    }
}

TEST_F(GameManagerTest, TheLargestLevelNumberStopsCounting) {
    // Two sums are at risk here. The label's plus one has to be done in a wider type, giving
    // 2147483648 rather than a negative number, and the win has to leave the saved level at the
    // maximum instead of stepping past it.
    constexpr int kLargest = std::numeric_limits<int>::max();
    WriteLevels();
    Saves::SetLevel(kLargest);
    Build();
    const auto label = [this] {
        return scene.Find("Label")->GetComponent<engine::ui::Text>()->GetText();
    };
    EXPECT_EQ(label(), "LEVEL 2147483648");
    Win();
    EXPECT_EQ(completes, std::vector<int>{kLargest});
    EXPECT_EQ(Saves::Level(), kLargest);
    manager->NextLevel();
    Frame();
    EXPECT_EQ(manager->Status(), Status::AwaitStart);
    EXPECT_EQ(label(), "LEVEL 2147483648");
}

TEST_F(GameManagerTest, TheOutcomePlaysItsSoundOnTheAudioMasterThatTheStartMade) {
    // Copies the real clips into the overlay, so the outcome's sounds are found by name and can
    // actually play.
    for (const char* clip : {"victory", "fail"}) {
        overlay.Write(std::string("Sound/") + clip + ".wav",
                      TempDir::Read(std::string("assets/Sound/") + clip + ".wav"));
    }
    for (const bool wins : {true, false}) {
        SCOPED_TRACE(wins ? "win" : "fail");
        Build();
        AudioMaster* master = AudioMaster::Current();
        ASSERT_NE(master, nullptr);
        // The scene starts silent, so the one active source found after the counting must be the
        // outcome's. Clearing the scene between the rounds keeps this true for the second.
        EXPECT_EQ(master->ActiveEffectSourcesCount(), 0u);
        Frame(true);
        Finish(wins ? 100 : 0);
        CountingTime();
        ASSERT_EQ(master->ActiveEffectSourcesCount(), 1u);
        const auto* source = master->ActiveEffectSource(0);
        ASSERT_NE(source->Clip(), nullptr);
        EXPECT_EQ(source->Clip()->Name(), wins ? "Sound/victory" : "Sound/fail");
        EXPECT_TRUE(source->IsPlaying());
        ClearScene();
    }
}

// Preparing and the first restart belong to the start-up, whereas StartRun has to wait for the
// tap; a run count of 0 before it and 1 after it separates the two.
TEST_F(GameManagerTest, StartUpPreparesThePlayerAndTheCameraAndTheStartRestartsThePlayer) {
    Build();
    EXPECT_EQ(manager->PlayerController(), player);
    EXPECT_EQ(manager->CameraController(), camera);
    EXPECT_EQ(player->preparedBy, manager);
    EXPECT_EQ(camera->preparedBy, manager);
    EXPECT_EQ(player->restarts, 1);  // the start's, after the level change
    EXPECT_EQ(player->runs, 0);
    Frame(true);
    EXPECT_EQ(player->runs, 1);
    EXPECT_EQ(sessionStarts, 1);
}

TEST_F(GameManagerTest, AMissingPlayerAndCameraAreMadeFromTheirTemplates) {
    overlay.Write("MainElements/PLAYER.json",
                  R"({"name": "PLAYER", "components": [{"type": "TestPlayer"}]})");
    overlay.Write("MainElements/CAMERA.json",
                  R"({"name": "CAMERA", "components": [{"type": "TestCamera"}]})");
    // Has to be set before Build, which otherwise places a player and a camera and leaves the
    // templates unused.
    placeMainElements = false;
    Build();
    // The manager hands out its base type, so the cast also proves that the component came from
    // the template written above. The fixture's own `player` stays null in this test.
    auto* made = dynamic_cast<TestPlayer*>(manager->PlayerController());
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(&made->GetGameObject(), scene.Find("PLAYER"));
    EXPECT_EQ(made->preparedBy, manager);
    EXPECT_EQ(made->restarts, 1);
    auto* madeCamera = dynamic_cast<TestCamera*>(manager->CameraController());
    ASSERT_NE(madeCamera, nullptr);
    EXPECT_EQ(madeCamera->preparedBy, manager);
    EXPECT_EQ(GameManager::Current(), manager);  // the copies joined this manager's hub
}

// The game goes on without them: a run still starts and ends, with nothing on board.
TEST_F(GameManagerTest, AMissingOrWrongMainElementTemplateIsReported) {
    struct Case {
        const char* name;
        const char* text;  // of both templates; null: missing
        const char* playerError;
        const char* cameraError;
    };
    // The order matters: "missing" has to come first, because the later cases write both files and
    // nothing removes them again.
    const Case cases[] = {
        {"missing", nullptr, "could not load \"MainElements/PLAYER\"; going on without a player",
         "could not load \"MainElements/CAMERA\"; going on without a camera rig"},
        {"malformed", R"({"name": )", "PLAYER.json", "CAMERA.json"},
        {"without the component", R"({"name": "Empty"})",
         "template \"MainElements/PLAYER\" has no PlayerController on its root; going on "
         "without a player",
         "template \"MainElements/CAMERA\" has no CameraController on its root; going on "
         "without a camera rig"},
    };
    placeMainElements = false;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fails.clear();
        if (c.text) {
            overlay.Write("MainElements/PLAYER.json", c.text);
            overlay.Write("MainElements/CAMERA.json", c.text);
        }
        Resources::ClearCache();
        Build();
        EXPECT_TRUE(log.Contains(engine::core::LogLevel::Error, c.playerError));
        EXPECT_TRUE(log.Contains(engine::core::LogLevel::Error, c.cameraError));
        EXPECT_EQ(manager->PlayerController(), nullptr);
        EXPECT_EQ(manager->CameraController(), nullptr);
        Frame(true);
        ASSERT_EQ(manager->Status(), Status::SessionActive);
        // EndGame is called directly because Finish would go through the null `player`. With
        // nobody to ask, the share counts as nothing, so reaching the finish still ends in a fail.
        manager->EndGame(true);
        CountingTime();
        EXPECT_EQ(fails, std::vector<int>{0});
        ClearScene();
    }
}

// Applies a key press in the frame's update stage, before the components made after it.
class KeyPresser : public engine::core::Component {
public:
    // The key to press in the next update; empty means none. It is cleared once applied, so
    // setting it causes a single press, not one per frame.
    std::string key;

protected:
    void Update() override {
        if (!key.empty()) {
            InputEvent event;
            event.kind = InputEvent::Kind::Key;
            event.key = key;
            engine::platform::Input::State().Apply(event);
            key.clear();
        }
    }
};

TEST_F(GameManagerTest, TheTestKeyFillsTheDeckAndSendsTheShipToTheFinish) {
    for (const bool enabled : {false, true}) {
        SCOPED_TRACE(enabled ? "enabled" : "disabled");
        // Made before Build so that its update runs ahead of the manager's, which then sees the
        // key in the same frame.
        auto& keys = scene.CreateGameObject("Keys").AddComponent<KeyPresser>();
        managerTemplate = "Test/TestKeyManager";
        // `enabled` also decides whether the template is used: without it the manager is added
        // directly and its test keys stay off.
        Build(enabled);
        Frame(true);
        player->count = 5;
        // A key with no meaning must change nothing even when test keys are on, which shows that
        // the later change comes from "x" and not from just any press.
        keys.key = "y";
        Frame();
        EXPECT_EQ(player->count, 5);
        keys.key = "x";
        Frame();
        // TestPlayer caps the count, so however many are added to the 5 on board the result is the
        // full 100. The track position of 1 is the far end, the finish.
        EXPECT_EQ(player->count, enabled ? 100 : 5);
        EXPECT_EQ(player->trackPc, enabled ? 1.0f : 0.0f);
        ClearScene();
    }
}

}  // namespace
}  // namespace FloeRunner
