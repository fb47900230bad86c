#include <gtest/gtest.h>

#include <string>

#include "engine/assets/Instantiate.h"
#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/InputEvent.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelSettings.h"
#include "game/ui/CompleteWindow.h"
#include "game/ui/FailWindow.h"
#include "game/ui/Interface.h"
#include "tests/support/GameTest.h"

namespace {

using engine::assets::Resources;
using engine::core::GameObject;
using engine::platform::InputEvent;
using engine::render::ParticleSystem;
using engine::ui::CanvasGroup;
using FloeRunner::GameManager;

// Both end windows carry a canvas group and a 200-pixel button in the middle of the screen
// bound to their own operation; the fail window has sparkles on an active child and on an
// inactive one.
constexpr const char* kUi = R"({"name": "UI",
  "components": [{"type": "Canvas"},
                 {"type": "Interface", "_startState": {"ref": "Start"}, "_levelLabel": {"ref": "Start/Label"},
                  "_windows": {"Complete": {"ref": "Complete"}, "Fail": {"ref": "Fail"}},
                  "_pointsCountWindow": {"ref": "Counter"}}],
  "children": [
    {"name": "Start", "children": [{"name": "Label", "components": [{"type": "Text"}]}]},
    {"name": "Complete", "active": false,
     "components": [{"type": "CanvasGroup"}, {"type": "CompleteWindow"}],
     "children": [{"name": "Next", "components": [
       {"type": "RectTransform", "sizeDelta": [200, 200]}, {"type": "Image"},
       {"type": "Button", "onClick": [{"target": {"ref": "Complete"}, "component": "CompleteWindow",
                                       "method": "Next"}]}]}]},
    {"name": "Fail", "active": false,
     "components": [{"type": "CanvasGroup"}, {"type": "FailWindow"}],
     "children": [{"name": "Retry", "components": [
                    {"type": "RectTransform", "sizeDelta": [200, 200]}, {"type": "Image"},
                    {"type": "Button", "onClick": [{"target": {"ref": "Fail"}, "component": "FailWindow",
                                                    "method": "Restart"}]}]},
                  {"name": "Sparkles", "components": [{"type": "ParticleSystem"}]},
                  {"name": "Hidden", "active": false, "components": [{"type": "ParticleSystem"}]}]},
    {"name": "Counter", "active": false, "components": [{"type": "PointsCountWindow"}]}]})";

// Every share wins, so that a finish with no crowd at all completes the level.
constexpr const char* kManager = R"({"name": "GAME MANAGER",
  "components": [{"type": "GameManager", "_gameSettings": {"_starsRequirement": [0, 0.5, 0.8]}}]})";

class WindowsTest : public floerunner::testing::GameTest {
protected:
    // Frames of 1/20 s: the one-second delay is 20 frames, the fades 6 and 4.
    WindowsTest() : GameTest(Options{.frameTime = 0.05f}) {
        overlay.Write("Test/UI.json", kUi);
        overlay.Write("Test/Manager.json", kManager);
        for (int i = 0; i < 3; ++i) {
            overlay.Write("Levels/Level_" + std::to_string(i) + ".json",
                          R"({"name": "Level", "components": [{"type": "LevelSettings"}]})");
        }
        ui = engine::assets::Instantiate(scene, Resources::LoadTemplate("Test/UI"))
                 .GetComponent<Interface>();
        scene.CreateGameObject("Level").AddComponent<FloeRunner::LevelSettings>();
        manager = engine::assets::Instantiate(scene, Resources::LoadTemplate("Test/Manager"))
                      .GetComponent<GameManager>();
        Frame();
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            Frame();
        }
    }
    // The first tap of a run, away from the buttons.
    void Tap() {
        Press(InputEvent::Kind::Down, 50.0f, 50.0f);
        Press(InputEvent::Kind::Up, 50.0f, 50.0f);
        Frame();
    }
    // A press on the middle of the screen and its release one frame later: a click on the
    // button of the window shown, which the press alone would not start a run with.
    void ClickMiddle() {
        Press(InputEvent::Kind::Down, 270.0f, 480.0f);
        Frame();
        Press(InputEvent::Kind::Up, 270.0f, 480.0f);
        Frame();
    }
    const GameObject& Object(const std::string& path) const {
        for (const auto& object : scene.Objects()) {
            if (object->Path() == path) {
                return *object;
            }
        }
        ADD_FAILURE() << "no " << path;
        return *scene.Objects().front();
    }
    bool Active(const std::string& path) const { return Object(path).ActiveSelf(); }
    const CanvasGroup& Group(const std::string& path) const {
        return *Object(path).GetComponent<CanvasGroup>();
    }
    bool Emitting(const std::string& path) const {
        return Object(path).GetComponent<ParticleSystem>()->IsEmitting();
    }
    std::string Label() const {
        return Object("UI/Start/Label").GetComponent<engine::ui::Text>()->GetText();
    }
    void WatchLevelClear() { manager->LevelClearEvent.Add(this, &WindowsTest::OnLevelClear); }
    // Records, as the old level is cleared away, whether the complete window still took input.
    void OnLevelClear() {
        ++levelClears;
        completeInteractableAtClear = Group("UI/Complete").Interactable();
    }

    engine::core::LogCapture log;  // no player or camera templates: the manager says so
    Interface* ui = nullptr;
    GameManager* manager = nullptr;
    int levelClears = 0;
    bool completeInteractableAtClear = true;
};

TEST_F(WindowsTest, TheFailWindowFadesInOneSecondAfterARunEndedRightAfterItsStart) {
    EXPECT_EQ(Label(), "LEVEL 1");
    Tap();
    ASSERT_EQ(ui->CurrentWindow(), WindowType::Game);
    manager->EndGame(false);
    ASSERT_EQ(ui->CurrentWindow(), WindowType::Fail);

    Frames(18);  // 0.9 s: there, but not yet seen or pressable
    EXPECT_TRUE(Active("UI/Fail"));
    EXPECT_EQ(Group("UI/Fail").Alpha(), 0.0f);
    EXPECT_FALSE(Group("UI/Fail").Interactable());

    Frames(4);  // 1.1 s: fading in and pressable, the sparkles still waiting
    EXPECT_TRUE(Active("UI/Fail"));
    EXPECT_TRUE(Group("UI/Fail").Interactable());
    EXPECT_GT(Group("UI/Fail").Alpha(), 0.0f);
    EXPECT_LT(Group("UI/Fail").Alpha(), 1.0f);
    EXPECT_FALSE(Emitting("UI/Fail/Sparkles"));

    Frames(6);  // 1.4 s: opaque, the sparkles of its active children playing
    EXPECT_EQ(Group("UI/Fail").Alpha(), 1.0f);
    EXPECT_TRUE(Emitting("UI/Fail/Sparkles"));
    EXPECT_FALSE(Emitting("UI/Fail/Hidden"));
    EXPECT_FALSE(Active("UI/Complete"));
    EXPECT_FALSE(Active("UI/Start"));
}

TEST_F(WindowsTest, TheFailButtonRestartsAndTheWindowGoesAwayInAFifthOfASecond) {
    Tap();
    manager->EndGame(false);
    Frames(30);
    ClickMiddle();
    EXPECT_EQ(manager->Status(), GameManager::GameStatus::AwaitStart);
    EXPECT_EQ(ui->CurrentWindow(), WindowType::Start);
    EXPECT_TRUE(Active("UI/Start"));
    // No more presses from the moment it is hidden, though it is still fading out.
    EXPECT_FALSE(Group("UI/Fail").Interactable());
    EXPECT_TRUE(Active("UI/Fail"));
    EXPECT_LT(Group("UI/Fail").Alpha(), 1.0f);
    Frames(2);  // 0.15 s from the click's frame on
    EXPECT_TRUE(Active("UI/Fail"));
    Frames(2);
    EXPECT_FALSE(Active("UI/Fail"));
    EXPECT_EQ(Group("UI/Fail").Alpha(), 0.0f);

    // The next run starts on the first tap and can fail again.
    Tap();
    EXPECT_EQ(manager->Status(), GameManager::GameStatus::SessionActive);
    manager->EndGame(false);
    Frames(30);
    EXPECT_EQ(Group("UI/Fail").Alpha(), 1.0f);
}

TEST_F(WindowsTest, TheCompleteButtonHidesTheWindowBeforeTheNextLevelLoads) {
    WatchLevelClear();
    const engine::core::Ref<FloeRunner::LevelSettings> firstLevel(manager->CurrentLevelSettings());
    Tap();
    manager->EndGame(true);
    Frames(45);  // the count's two seconds
    ASSERT_EQ(ui->CurrentWindow(), WindowType::Complete);
    EXPECT_TRUE(Active("UI/Complete"));
    EXPECT_FALSE(Active("UI/Fail"));
    Frames(30);
    ASSERT_EQ(Group("UI/Complete").Alpha(), 1.0f);

    ClickMiddle();
    EXPECT_EQ(levelClears, 1);
    EXPECT_FALSE(completeInteractableAtClear);
    Frame();  // the new level starts and reports itself
    EXPECT_FALSE(firstLevel);
    EXPECT_NE(manager->CurrentLevelSettings(), nullptr);
    EXPECT_EQ(ui->CurrentWindow(), WindowType::Start);
    EXPECT_EQ(Label(), "LEVEL 2");
    Frames(5);
    EXPECT_FALSE(Active("UI/Complete"));
}

TEST_F(WindowsTest, AWindowWithoutACanvasGroupComesAndGoesAtOnce) {
    GameObject& bare = scene.CreateGameObject("Bare");
    FailWindow& window = bare.AddComponent<FailWindow>();
    window.Show(1.0f);
    EXPECT_TRUE(bare.ActiveSelf());
    window.Hide();
    EXPECT_FALSE(bare.ActiveSelf());
    EXPECT_EQ(log.Count(engine::core::LogLevel::Error, "\"Bare\" has no CanvasGroup"), 1);
}

}  // namespace
