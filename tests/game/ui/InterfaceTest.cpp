#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <glm/vec4.hpp>
#include <nlohmann/json.hpp>

#include "engine/assets/Instantiate.h"
#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/render/Animator.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelSettings.h"
#include "game/ui/Interface.h"
#include "game/ui/PointsCountWindow.h"
#include "game/vantor/Saves.h"
#include "tests/support/GameTest.h"
#include "tests/support/PlayedSounds.h"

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
                "components": [{"type": "CanvasGroup"}, {"type": "FailWindow"}]}]})";

// An inactive counting window `name`, a child of the interface, of `actionTime` seconds, with
// its text and three stars that light by playing "Effect".
nlohmann::json CounterWindow(const std::string& name, float actionTime) {
    nlohmann::json window = nlohmann::json::parse(R"({"active": false,
        "components": [{"type": "PointsCountWindow"}],
        "children": [{"name": "Text", "components": [{"type": "Text"}]}]})");
    window["name"] = name;
    nlohmann::json& counter = window["components"][0];
    counter["_text"] = {{"ref", name + "/Text"}};
    counter["_actionTime"] = actionTime;
    for (const std::string star : {"Star 1", "Star 2", "Star 3"}) {
        counter["_stars"].push_back({{"ref", name + "/" + star}});
        nlohmann::json lit = nlohmann::json::parse(R"({"components": [{"type": "Animator",
            "states": [{"name": "Effect"}, {"name": "Disabled"}], "defaultState": "Disabled"}]})");
        lit["name"] = star;
        window["children"].push_back(lit);
    }
    return window;
}

// The interface hands out "Counter", which counts for two seconds; "Quick" counts for less than
// a frame.
std::string UiJson() {
    nlohmann::json ui = nlohmann::json::parse(kUi);
    ui["children"].push_back(CounterWindow("Counter", 2.0f));
    ui["children"].push_back(CounterWindow("Quick", 0.01f));
    return ui.dump();
}

// The stars lit in a picture of them such as "**-".
int Lit(const std::string& stars) {
    return static_cast<int>(std::count(stars.begin(), stars.end(), '*'));
}

class InterfaceTest : public floerunner::testing::GameTest {
protected:
    InterfaceTest() { overlay.Write("Test/UI.json", UiJson()); }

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
    const GameObject& At(const std::string& path) const {
        for (const auto& object : scene.Objects()) {
            if (object->Path() == path) {
                return *object;
            }
        }
        ADD_FAILURE() << "no " << path;
        return *scene.Objects().front();
    }
    const engine::ui::Text& CounterLabel(const std::string& window = "Counter") const {
        return *At("UI/" + window + "/Text").GetComponent<engine::ui::Text>();
    }
    std::string CounterText() const { return CounterLabel().GetText(); }
    // The stars of `window` in order: '*' lit ("Effect"), '-' off ("Disabled").
    std::string Stars(const std::string& window = "Counter") const {
        std::string shown;
        for (const char* star : {"Star 1", "Star 2", "Star 3"}) {
            const std::string& state = At("UI/" + window + "/" + star)
                                           .GetComponent<engine::render::Animator>()
                                           ->CurrentState();
            shown += state == "Effect" ? '*' : state == "Disabled" ? '-' : '?';
        }
        return shown;
    }
    PointsCountWindow& Quick() const { return *At("UI/Quick").GetComponent<PointsCountWindow>(); }
    // Ends the run and restarts the level: the counting windows hide and put their stars out.
    void Restart() {
        manager->EndGame(false);
        manager->Restart();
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

// Two seconds at 1/60 s frames: the count moves on by 1/120 a frame. The first star is lit at
// once and silently; the second lights once the count is past a fifth (frame 25), the third once
// it is past three tenths (frame 37), each with a ding.
TEST_F(InterfaceTest, TheStarsLightOneByOneAsTheCountPassesAFifthAndThreeTenths) {
    struct Mark {
        int frame;  // since the count began
        const char* stars;
    };
    struct Case {
        float pc;
        std::vector<Mark> marks;
    };
    const std::vector<Mark> three = {{0, "*--"},  {23, "*--"}, {26, "**-"},
                                     {35, "**-"}, {38, "***"}, {130, "***"}};
    Build();
    PointsCountWindow* window = ui->PointsCountWindow();
    const FloeRunner::testing::PlayedSounds sounds;
    for (const Case& c :
         {Case{0.2f, {{0, "---"}, {130, "---"}}}, Case{0.3f, {{0, "*--"}, {130, "*--"}}},
          Case{0.5f, {{0, "*--"}, {23, "*--"}, {26, "**-"}, {130, "**-"}}}, Case{0.8f, three}}) {
        SCOPED_TRACE(c.pc);
        Restart();
        const int dings = sounds.Count(AudioEffectType::Ding);
        window->CountResult(
            c.pc, 60, 120, [] {}, [] {});
        int frame = 0;
        for (const Mark& mark : c.marks) {
            for (; frame < mark.frame; ++frame) {
                Frame();
            }
            SCOPED_TRACE(mark.frame);
            EXPECT_EQ(Stars(), mark.stars);
            EXPECT_EQ(sounds.Count(AudioEffectType::Ding) - dings,
                      std::max(Lit(mark.stars) - 1, 0));
        }
        EXPECT_FALSE(window->IsActive());
    }
}

// A frame longer than the whole count shows the end at once; the stars still to light then
// light one a frame, and the action follows in the frame after the last of them.
TEST_F(InterfaceTest, AFrameLongerThanTheCountEndsItAndLightsTheRestOneAFrame) {
    struct Case {
        float pc;
        std::vector<const char*> stars;  // after each frame; the action runs in the last one
    };
    Build();
    PointsCountWindow& window = Quick();
    const FloeRunner::testing::PlayedSounds sounds;
    for (const Case& c : {Case{0.2f, {"---"}}, Case{0.3f, {"*--"}}, Case{0.5f, {"**-", "**-"}},
                          Case{0.8f, {"**-", "***", "***"}}}) {
        SCOPED_TRACE(c.pc);
        Restart();
        const int dings = sounds.Count(AudioEffectType::Ding);
        int actions = 0;
        window.CountResult(
            c.pc, 60, 120, [&] { ++actions; }, [&] { ++actions; });
        for (std::size_t frame = 0; frame < c.stars.size(); ++frame) {
            SCOPED_TRACE(frame);
            Frame();
            EXPECT_EQ(CounterLabel("Quick").GetText(), "60/120");
            EXPECT_EQ(Stars("Quick"), c.stars[frame]);
            EXPECT_EQ(sounds.Count(AudioEffectType::Ding) - dings,
                      std::max(Lit(c.stars[frame]) - 1, 0));
            EXPECT_EQ(actions, frame + 1 == c.stars.size() ? 1 : 0);
        }
        Frame();
        EXPECT_EQ(actions, 1);
    }
}

// From red at 0 to green at the maximum, by the share of the maximum shown, half-way through the
// count and at its end.
TEST_F(InterfaceTest, TheCountTakesTheColourOfTheShareShown) {
    struct Case {
        int count;
        glm::vec4 half;
        glm::vec4 end;
    };
    const glm::vec4 red(1, 0, 0, 1);
    Build();
    PointsCountWindow* window = ui->PointsCountWindow();
    for (const Case& c : {Case{120, {0.5f, 0.5f, 0, 1}, {0, 1, 0, 1}},
                          Case{60, {0.75f, 0.25f, 0, 1}, {0.5f, 0.5f, 0, 1}}, Case{0, red, red}}) {
        SCOPED_TRACE(c.count);
        Restart();
        window->CountResult(
            0.9f, c.count, 120, [] {}, [] {});
        EXPECT_EQ(CounterLabel().Color(), red);
        for (int i = 0; i < 60; ++i) {
            Frame();
        }
        for (int k = 0; k < 4; ++k) {
            EXPECT_NEAR(CounterLabel().Color()[k], c.half[k], 0.01f) << "half-way, component " << k;
        }
        for (int i = 0; i < 70; ++i) {
            Frame();
        }
        EXPECT_EQ(CounterLabel().Color(), c.end);
    }
}

}  // namespace
