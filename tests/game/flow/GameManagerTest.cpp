#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/Instantiate.h"
#include "engine/assets/Resources.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/platform/AppEvents.h"
#include "engine/platform/Haptics.h"
#include "engine/platform/Input.h"
#include "engine/platform/StoredSettings.h"
#include "engine/render/RegisterRenderComponents.h"
#include "engine/ui/RegisterUiComponents.h"
#include "engine/ui/Text.h"
#include "game/RegisterGameComponents.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelManager.h"
#include "game/flow/LevelSettings.h"
#include "game/flow/RestartableObject.h"
#include "game/ui/Interface.h"
#include "game/ui/PointsCountWindow.h"
#include "game/vantor/Analytics.h"
#include "game/vantor/Saves.h"
#include "tests/support/TempDir.h"

namespace FloeRunner {
namespace {

using engine::assets::Resources;
using engine::platform::HapticPulse;
using engine::platform::Haptics;
using engine::platform::Input;
using engine::platform::InputEvent;
using engine::platform::StoredSettings;
using floerunner::testing::TempDir;
using Status = GameManager::GameStatus;
using Vantor::Analytics::Analytics;
using Vantor::Saves::Saves;

constexpr float kDt = 1.0f / 60.0f;

// What the three analytics callbacks were raised with.
std::vector<int> starts, completes, fails;
void OnStart(int level) {
    starts.push_back(level);
}
void OnComplete(int level) {
    completes.push_back(level);
}
void OnFail(int level) {
    fails.push_back(level);
}

// The interface root with a start panel, a label, both end windows and the counting window.
constexpr const char* kUi = R"({"name": "UI",
  "components": [{"type": "Interface", "_startState": {"ref": "Start"}, "_levelLabel": {"ref": "Label"},
                  "_windows": {"Complete": {"ref": "Complete"}, "Fail": {"ref": "Fail"}},
                  "_pointsCountWindow": {"ref": "Counter"}}],
  "children": [{"name": "Start"}, {"name": "Label", "components": [{"type": "Text"}]},
               {"name": "Complete", "active": false}, {"name": "Fail", "active": false},
               {"name": "Counter", "active": false, "components": [{"type": "PointsCountWindow"}]}]})";

class RestartCounter : public RestartableObject {
public:
    int restarts = 0;

protected:
    void LevelRestart() override { ++restarts; }
};

class GameManagerTest : public ::testing::Test {
protected:
    GameManagerTest() {
        engine::render::RegisterRenderComponents();
        RegisterGameComponents();
        engine::ui::RegisterUiComponents();
        overlay.Write("Test/UI.json", kUi);
        overlay.Write("Test/RepeatingManager.json",
                      R"({"name": "GAME MANAGER",
                          "components": [{"type": "GameManager", "_TEST_repeatLevel": true}]})");
        Resources::SetRoots(builtIn.Path(), overlay.Path());
        Saves::TEST_Unload();
        StoredSettings::SetCurrent(&store);
        Input::State() = engine::platform::InputState();
        Haptics::ClearRecord();
        starts.clear();
        completes.clear();
        fails.clear();
        Analytics::OnLevelStart.Add(&OnStart);
        Analytics::OnLevelComplete.Add(&OnComplete);
        Analytics::OnLevelFail.Add(&OnFail);
    }
    ~GameManagerTest() override {
        Analytics::OnLevelStart.Clear();
        Analytics::OnLevelComplete.Clear();
        Analytics::OnLevelFail.Clear();
        StoredSettings::SetCurrent(nullptr);
        Saves::TEST_Unload();
        Resources::SetRoots("assets");
    }

    // The main scene: interface, a placed level, the manager; then its first frame.
    void Build(bool repeatLevel = false) {
        ui = engine::assets::Instantiate(scene, Resources::LoadTemplate("Test/UI"))
                 .GetComponent<Interface>();
        level = &scene.CreateGameObject("Level").AddComponent<LevelSettings>();
        manager = repeatLevel ? engine::assets::Instantiate(
                                    scene, Resources::LoadTemplate("Test/RepeatingManager"))
                                    .GetComponent<GameManager>()
                              : &scene.CreateGameObject("GAME MANAGER").AddComponent<GameManager>();
        counter = &scene.CreateGameObject("Member").AddComponent<RestartCounter>();
        manager->SessionStartEvent.Add(this, &GameManagerTest::OnSessionStart);
        manager->SessionEndEvent.Add(this, &GameManagerTest::OnSessionEnd);
        manager->LevelClearEvent.Add(this, &GameManagerTest::OnLevelClear);
        Frame();
    }
    // Level templates in the overlay, so that NextLevel can load them.
    void WriteLevels() {
        for (int i = 0; i < 3; ++i) {
            overlay.Write("Levels/Level_" + std::to_string(i) + ".json",
                          R"({"name": "Level", "components": [{"type": "LevelSettings"}]})");
        }
    }
    void Frame(bool tap = false) {
        auto& input = Input::State();
        input.BeginFrame();
        if (tap) {
            input.Apply(InputEvent{loop.FrameCount(), InputEvent::Kind::Down, 100.0f, 300.0f, {}});
        }
        loop.RunFrame(kDt);
    }
    // Longer than the counting window's two seconds.
    void CountingTime() {
        for (int i = 0; i < 130; ++i) {
            Frame();
        }
    }
    void Reach(Status status) {
        if (status != Status::AwaitStart) {
            Frame(true);
        }
        if (status == Status::GameEnded) {
            manager->EndGame(true, 50, 100);
        }
        if (status == Status::GameResultCounted || status == Status::ChangingLevel) {
            manager->EndGame(false, 0, 100);
        }
        if (status == Status::ChangingLevel) {
            manager->NextLevel();  // no level templates: the level stays, and so does the state
        }
        ASSERT_EQ(manager->Status(), status);
    }
    void ClearScene() {
        for (engine::core::GameObject* root : scene.Roots()) {
            scene.Destroy(*root);
        }
        Frame();
    }
    bool Shown(const char* name) const { return scene.Find(name) != nullptr; }

    void OnSessionStart() { ++sessionStarts; }
    void OnSessionEnd(bool reachedFinish) { sessionEnds.push_back(reachedFinish); }
    void OnLevelClear() { ++levelClears; }

    engine::core::LogCapture log;
    TempDir builtIn;  // empty: only the overlay's templates exist
    TempDir overlay;
    TempDir data;
    StoredSettings store{data.Path() / "settings.json"};
    engine::core::Scene scene;
    engine::core::FrameLoop loop{scene};
    Interface* ui = nullptr;
    LevelSettings* level = nullptr;
    GameManager* manager = nullptr;
    RestartCounter* counter = nullptr;
    int sessionStarts = 0;
    std::vector<bool> sessionEnds;
    int levelClears = 0;
};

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

TEST_F(GameManagerTest, TapsOutsideAwaitStartStartNothing) {
    for (Status status : {Status::SessionActive, Status::GameEnded, Status::GameResultCounted,
                          Status::ChangingLevel}) {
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
    for (Status status :
         {Status::AwaitStart, Status::SessionActive, Status::GameEnded, Status::ChangingLevel}) {
        SCOPED_TRACE(static_cast<int>(status));
        Build();
        Reach(status);
        const WindowType window = ui->CurrentWindow();
        manager->Restart();
        EXPECT_EQ(manager->Status(), status);
        EXPECT_EQ(ui->CurrentWindow(), window);
        EXPECT_EQ(counter->restarts, 0);
        ClearScene();
    }
}

TEST_F(GameManagerTest, RestartAfterAFailReplaysTheLevel) {
    Build();
    Reach(Status::GameResultCounted);
    manager->Restart();
    EXPECT_EQ(manager->Status(), Status::AwaitStart);
    EXPECT_EQ(counter->restarts, 1);
    EXPECT_EQ(ui->CurrentWindow(), WindowType::Start);
    EXPECT_TRUE(Shown("Start"));
    EXPECT_FALSE(Shown("Fail"));
    EXPECT_EQ(levelClears, 0);
}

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

TEST_F(GameManagerTest, LosingTheLastLifeFailsAtOnce) {
    Saves::SetLevel(3);
    Build();
    Frame(true);
    manager->EndGame(false, 40, 100);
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
    struct Case {
        int count, maxCount;
        bool wins;
        int stars;
    };
    for (const Case& c : {Case{30, 100, true, 1}, Case{29, 100, false, 0}, Case{80, 100, true, 3},
                          Case{0, 0, false, 0}, Case{5, 0, false, 0}}) {
        SCOPED_TRACE(std::to_string(c.count) + "/" + std::to_string(c.maxCount));
        Saves::SetLevel(0);
        starts.clear();
        completes.clear();
        fails.clear();
        sessionEnds.clear();
        Build();
        Frame(true);
        manager->EndGame(true, c.count, c.maxCount);
        EXPECT_EQ(sessionEnds, std::vector<bool>{true});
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
    struct Case {
        const char* name;
        void (*after)(GameManager&);
        Status status;
        int fails;
    };
    const Case cases[] = {
        {"StartSession", [](GameManager& m) { m.StartSession(); }, Status::SessionActive, 0},
        {"NextLevel", [](GameManager& m) { m.NextLevel(); }, Status::ChangingLevel, 0},
        {"EndGame(false)", [](GameManager& m) { m.EndGame(false, 0, 100); },
         Status::GameResultCounted, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fails.clear();
        Build();
        Frame(true);
        manager->EndGame(true, 100, 100);
        c.after(*manager);
        CountingTime();
        EXPECT_EQ(manager->Status(), c.status);
        EXPECT_TRUE(completes.empty());
        EXPECT_EQ(static_cast<int>(fails.size()), c.fails);
        EXPECT_EQ(Saves::Level(), 0);
        ClearScene();
    }
}

TEST_F(GameManagerTest, AWinReportsTheLevelBeforeItsIncrement) {
    WriteLevels();
    Saves::SetLevel(4);
    Build();
    Frame(true);
    manager->EndGame(true, 100, 100);
    CountingTime();
    EXPECT_EQ(completes, std::vector<int>{4});
    EXPECT_EQ(Saves::Level(), 5);
    EXPECT_TRUE(Shown("Complete"));
    EXPECT_EQ(Haptics::Played(), std::vector<HapticPulse>{HapticPulse::Success});

    manager->NextLevel();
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

TEST_F(GameManagerTest, QuittingAfterAWinStoresTheNextLevel) {
    Saves::SetCurrentScene(&scene);  // as the app does: the saves' helper lives in the scene
    Saves::SetLevel(2);
    Build();
    Frame(true);
    manager->EndGame(true, 100, 100);
    CountingTime();
    ASSERT_EQ(Saves::Level(), 3);
    EXPECT_EQ(StoredSettings(data.Path() / "settings.json").GetInt("Level", -1), -1);

    engine::platform::AppEvents(scene, store).Quit();  // as the app does when it quits
    EXPECT_EQ(StoredSettings(data.Path() / "settings.json").GetInt("Level", -1), 3);
    Saves::SetCurrentScene(nullptr);
}

TEST_F(GameManagerTest, TheRepeatModeReplaysWithoutClearingTheLevel) {
    Build(true);
    Frame(true);
    manager->EndGame(true, 100, 100);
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
    bool found = false;
    for (const auto& field : type->Fields()) {
        if (field->Name() == "_status") {
            EXPECT_EQ(field->Write(*manager), "SessionActive");
            found = true;
        }
    }
    EXPECT_TRUE(found);
}

TEST_F(GameManagerTest, AMissingInterfaceIsReportedAndSkipped) {
    scene.CreateGameObject("Level").AddComponent<LevelSettings>();
    manager = &scene.CreateGameObject("GAME MANAGER").AddComponent<GameManager>();
    Frame();
    Frame(true);
    EXPECT_EQ(manager->Status(), Status::SessionActive);
    manager->EndGame(true, 50, 100);
    EXPECT_EQ(manager->Status(), Status::GameEnded);
    EXPECT_TRUE(log.Contains(engine::core::LogLevel::Error, "no Interface in the scene"));
}

}  // namespace
}  // namespace FloeRunner
