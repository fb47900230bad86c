#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/Instantiate.h"
#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelSettings.h"
#include "game/ui/Interface.h"
#include "game/ui/PointsCountWindow.h"
#include "game/vantor/Saves.h"
#include "tests/support/GameTest.h"

namespace {

using engine::assets::Resources;
using engine::core::GameObject;
using FloeRunner::GameManager;
using FloeRunner::PointsCountWindow;
using Vantor::Saves::Saves;

constexpr const char* kUi = R"({"name": "UI",
  "components": [{"type": "Interface", "_startState": {"ref": "Start"}, "_levelLabel": {"ref": "Label"},
                  "_windows": {"Complete": {"ref": "Complete"}, "Fail": {"ref": "Fail"}},
                  "_pointsCountWindow": {"ref": "Counter"}}],
  "children": [{"name": "Start"}, {"name": "Label", "components": [{"type": "Text"}]},
               {"name": "Complete", "active": false,
                "components": [{"type": "CanvasGroup"}, {"type": "CompleteWindow"}]},
               {"name": "Fail", "active": false,
                "components": [{"type": "CanvasGroup"}, {"type": "FailWindow"}]},
               {"name": "Counter", "active": false,
                "components": [{"type": "PointsCountWindow", "_text": {"ref": "Counter/Text"}}],
                "children": [{"name": "Text", "components": [{"type": "Text"}]}]}]})";

class InterfaceTest : public floerunner::testing::GameTest {
protected:
    InterfaceTest() { overlay.Write("Test/UI.json", kUi); }

    // The interface from its template, a placed level and the game manager, after one frame.
    void Build() {
        ui = engine::assets::Instantiate(scene, Resources::LoadTemplate("Test/UI"))
                 .GetComponent<Interface>();
        scene.CreateGameObject("Level").AddComponent<FloeRunner::LevelSettings>();
        manager = &scene.CreateGameObject("GAME MANAGER").AddComponent<GameManager>();
        Frame();
    }
    bool Active(const char* name) const {
        const GameObject* object = FindAny(name);
        return object && object->ActiveSelf();
    }
    // Active and opaque.
    bool Shown(const char* name) const {
        const GameObject* object = FindAny(name);
        return Active(name) && object->GetComponent<engine::ui::CanvasGroup>()->Alpha() == 1.0f;
    }
    const GameObject* FindAny(const char* name) const {
        for (const auto& object : scene.Objects()) {
            if (object->Name() == name) {
                return object.get();
            }
        }
        return nullptr;
    }
    std::string CounterText() const {
        return FindAny("Text")->GetComponent<engine::ui::Text>()->GetText();
    }

    engine::core::LogCapture log;
    Interface* ui = nullptr;
    GameManager* manager = nullptr;
};

TEST_F(InterfaceTest, SetWindowShowsTheStartPanelAndOneEndWindowAtMost) {
    struct Case {
        WindowType type;
        bool start, complete, fail;
    };
    Build();
    for (const Case& c :
         {Case{WindowType::Fail, false, false, true}, Case{WindowType::Start, true, false, false},
          Case{WindowType::Complete, false, true, false},
          Case{WindowType::Game, false, false, false}}) {
        SCOPED_TRACE(static_cast<int>(c.type));
        ui->SetWindow(c.type);
        EXPECT_EQ(ui->CurrentWindow(), c.type);
        for (int i = 0; i < 90; ++i) {  // past every fade
            Frame();
        }
        EXPECT_EQ(Active("Start"), c.start);
        EXPECT_EQ(Shown("Complete"), c.complete);
        EXPECT_EQ(Shown("Fail"), c.fail);
    }
    // A value that names no screen changes nothing.
    ui->SetWindow(static_cast<WindowType>(4));
    EXPECT_EQ(ui->CurrentWindow(), WindowType::Game);
}

TEST_F(InterfaceTest, PartsThatTheSceneDoesNotSetAreSkipped) {
    Interface& bare = scene.CreateGameObject("Bare").AddComponent<Interface>();
    for (WindowType type :
         {WindowType::Start, WindowType::Game, WindowType::Fail, WindowType::Complete}) {
        bare.SetWindow(type);
        EXPECT_EQ(bare.CurrentWindow(), type);
    }
    bare.SetLevelLabel();
    EXPECT_EQ(bare.PointsCountWindow(), nullptr);
    // Nothing would call back: the game manager must decide the outcome itself.
    int calls = 0;
    EXPECT_FALSE(bare.CountResult(
        0.5f, 50, 100, [&] { ++calls; }, [&] { ++calls; }));
    Frame();
    EXPECT_EQ(calls, 0);
}

TEST_F(InterfaceTest, TheLevelLabelCountsFromOne) {
    Build();
    for (int level : {0, 1, 11}) {
        Saves::SetLevel(level);
        ui->SetLevelLabel();
        EXPECT_EQ(FindAny("Label")->GetComponent<engine::ui::Text>()->GetText(),
                  "LEVEL " + std::to_string(level + 1));
    }
}

TEST_F(InterfaceTest, TheSingleInstanceIsTheLastWokenAndIsLookedUpAgainWhenDestroyed) {
    // Built as a scene file is: neither has woken when the first one asks.
    scene.SuspendWaking();
    GameObject& firstObject = scene.CreateGameObject("First");
    Interface& first = firstObject.AddComponent<Interface>();
    GameObject& secondObject = scene.CreateGameObject("Second");
    Interface& second = secondObject.AddComponent<Interface>();
    EXPECT_EQ(Interface::Instance(scene), &first);
    scene.ResumeWaking({&firstObject, &secondObject});
    EXPECT_EQ(Interface::Instance(scene), &second);
    scene.Destroy(secondObject);
    Frame();
    EXPECT_EQ(Interface::Instance(scene), &first);
    scene.Destroy(firstObject);
    Frame();
    EXPECT_EQ(Interface::Instance(scene), nullptr);
}

TEST_F(InterfaceTest, TheCountingWindowDecidesAtOnceAndActsOnceAtTheEnd) {
    struct Case {
        float pc;
        int stars;
        bool wins;
    };
    Build();
    PointsCountWindow* window = ui->PointsCountWindow();
    ASSERT_NE(window, nullptr);
    for (const Case& c : {Case{0.2999f, 0, false}, Case{0.3f, 1, true}, Case{0.49f, 1, true},
                          Case{0.5f, 2, true}, Case{0.8f, 3, true}, Case{1.0f, 3, true}}) {
        SCOPED_TRACE(c.pc);
        int wins = 0;
        int fails = 0;
        window->CountResult(
            c.pc, 60, 120, [&] { ++fails; }, [&] { ++wins; });
        EXPECT_EQ(window->StarsGathered(), c.stars);
        EXPECT_TRUE(Active("Counter"));
        EXPECT_EQ(CounterText(), "0/120");
        for (int i = 0; i < 118; ++i) {  // just short of two seconds
            Frame();
        }
        EXPECT_EQ(wins + fails, 0);
        EXPECT_TRUE(window->IsActive());
        for (int i = 0; i < 10; ++i) {
            Frame();
        }
        EXPECT_EQ(wins, c.wins ? 1 : 0);
        EXPECT_EQ(fails, c.wins ? 0 : 1);
        EXPECT_FALSE(window->IsActive());
        EXPECT_EQ(CounterText(), "60/120");
    }
}

TEST_F(InterfaceTest, ARestartDuringTheCountHidesTheWindowAndDropsTheAction) {
    Build();
    PointsCountWindow* window = ui->PointsCountWindow();
    int calls = 0;
    manager->EndGame(false);  // the result is counted: restarts act
    window->CountResult(
        0.9f, 90, 100, [&] { ++calls; }, [&] { ++calls; });
    Frame();  // the window starts
    manager->Restart();
    EXPECT_FALSE(Active("Counter"));
    EXPECT_FALSE(window->IsActive());
    for (int i = 0; i < 150; ++i) {
        Frame();
    }
    EXPECT_EQ(calls, 0);
}

TEST_F(InterfaceTest, APausedCountStandsStill) {
    Build();
    PointsCountWindow* window = ui->PointsCountWindow();
    int calls = 0;
    window->CountResult(
        0.9f, 90, 100, [&] { ++calls; }, [&] { ++calls; });
    Frame();
    window->SetPause(true);
    const std::string shown = CounterText();
    for (int i = 0; i < 150; ++i) {
        Frame();
    }
    EXPECT_EQ(CounterText(), shown);
    EXPECT_EQ(calls, 0);
    window->SetPause(false);
    for (int i = 0; i < 150; ++i) {
        Frame();
    }
    EXPECT_EQ(calls, 1);
}

}  // namespace
