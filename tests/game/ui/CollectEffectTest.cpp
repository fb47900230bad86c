#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <nlohmann/json.hpp>

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/Instantiate.h"
#include "engine/assets/Resources.h"
#include "engine/assets/StateDump.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/flow/GameManager.h"
#include "game/flow/GamePlayer.h"
#include "game/flow/LevelSettings.h"
#include "game/ui/CollectEffect.h"
#include "tests/support/GameTest.h"

namespace FloeRunner {
namespace {

using engine::core::GameObject;

// A player that only carries the count-change callback.
class CountingPlayer : public GamePlayer {
public:
    void Prepare(GameManager& /*gm*/) override { _awoken = _started = true; }
    void StartRun() override {}
    int AnimalsCount() const override { return 0; }
    int AnimalsMaxCount() const override { return 100; }
    void ChangeAnimalsCount(int /*x*/) override {}
    void TEST_SetTrackPc(float /*x*/) override {}
};

const glm::vec4 kGainColor(1.0f, 0.8f, 0.1f, 1.0f);  // the gain counter's start colour
const glm::vec4 kLossColor(0.9f, 0.2f, 0.2f, 0.7f);  // the loss counter's placed image colour
constexpr float kHeight = 80.0f;

// Both counters on a canvas, each outside the panel that it shows.
constexpr const char* kCounters = R"({"name": "Canvas", "components": [{"type": "Canvas"}],
  "children": [
    {"name": "Gain",
     "components": [{"type": "CollectEffect", "_panel": {"ref": "Gain/Panel"},
                     "_text": {"ref": "Gain/Panel/Text"}, "_image": {"ref": "Gain/Panel/Image"},
                     "_starStartColor": [1, 0.8, 0.1, 1]}],
     "children": [{"name": "Panel",
                   "components": [{"type": "RectTransform", "anchoredPosition": [-200, 300],
                                   "sizeDelta": [240, 80]}],
                   "children": [{"name": "Text", "components": [{"type": "Text",
                                                                 "color": [0, 0, 1, 1]}]},
                                {"name": "Image", "components": [{"type": "RawImage"}]}]}]},
    {"name": "Loss",
     "components": [{"type": "BadCollectEffect", "_panel": {"ref": "Loss/Panel"},
                     "_text": {"ref": "Loss/Panel/Text"}, "_image": {"ref": "Loss/Panel/Image"}}],
     "children": [{"name": "Panel",
                   "components": [{"type": "RectTransform", "anchoredPosition": [200, 300],
                                   "sizeDelta": [240, 80]}],
                   "children": [{"name": "Text", "components": [{"type": "Text",
                                                                 "color": [0, 0, 1, 1]}]},
                                {"name": "Image", "components": [{"type": "RawImage",
                                                  "color": [0.9, 0.2, 0.2, 0.7]}]}]}]}]})";

// One of the two counters as the test sees it.
struct Counter {
    GameObject* object = nullptr;
    engine::ui::RectTransform* panel = nullptr;
    engine::ui::Text* text = nullptr;
    engine::ui::RawImage* image = nullptr;
    glm::vec3 placed{0.0f};  // the panel's position as the scene placed it
    const char* type = "";

    bool Shown() const { return panel->GetGameObject().ActiveSelf(); }
    float Scale() const { return panel->GetTransform().LocalScale().x; }
    glm::vec3 Position() const { return panel->WorldPosition(); }
    float Alpha() const { return text->Color().a; }
    nlohmann::json State() const {
        return engine::assets::StateDump::Describe(
            *object, engine::assets::ComponentRegistry::Global())["components"][type];
    }
};

// Frames of 1/8 s, so that every phase ends on a frame: growth 8 frames, waiting 8, fade 16.
class CollectEffectTest : public floerunner::testing::GameTest {
protected:
    explicit CollectEffectTest(bool withPlayer = true) : GameTest({.frameTime = 0.125f}) {
        overlay.Write("Test/Counters.json", kCounters);
        engine::assets::ComponentRegistry::Global().Add<CountingPlayer>("CountingPlayer");
        // A level, the manager and the player exist before anything wakes, as in a scene file.
        scene.SuspendWaking();
        std::vector<GameObject*> roots{&scene.CreateGameObject("Level")};
        roots.back()->AddComponent<LevelSettings>();
        roots.push_back(&scene.CreateGameObject("GAME MANAGER"));
        manager = &roots.back()->AddComponent<GameManager>();
        if (withPlayer) {
            roots.push_back(&scene.CreateGameObject("Player"));
            player = &roots.back()->AddComponent<CountingPlayer>();
        }
        scene.ResumeWaking(roots);
        GameObject& canvas = engine::assets::Instantiate(
            scene, engine::assets::Resources::LoadTemplate("Test/Counters"));
        gain = Find(canvas, "Gain", "CollectEffect");
        loss = Find(canvas, "Loss", "BadCollectEffect");
        Frame();  // everything starts
    }

    static Counter Find(GameObject& canvas, const char* name, const char* type) {
        Counter c;
        for (engine::core::Transform* child : canvas.GetTransform().Children()) {
            if (child->GetGameObject().Name() == name) {
                c.object = &child->GetGameObject();
            }
        }
        GameObject& panel = c.object->GetTransform().Children().front()->GetGameObject();
        c.panel = panel.GetComponent<engine::ui::RectTransform>();
        c.text = panel.GetComponentInChildren<engine::ui::Text>();
        c.image = panel.GetComponentInChildren<engine::ui::RawImage>();
        c.placed = c.panel->WorldPosition();
        c.type = type;
        return c;
    }
    void Change(int val) { player->AnimalsChangeCountEvent.Raise(val); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            Frame();
        }
    }
    // Replays the level, as the fail window's button does.
    void RestartLevel() {
        manager->EndGame(false);
        manager->Restart();
    }

    engine::core::LogCapture log;  // no interface and no camera: the manager complains
    GameManager* manager = nullptr;
    CountingPlayer* player = nullptr;
    Counter gain;
    Counter loss;
};

constexpr float kEps = 1e-4f;
const glm::vec3 kDown(0.0f, -kHeight, 0.0f);

void ExpectNear(const glm::vec3& actual, const glm::vec3& expected) {
    EXPECT_NEAR(actual.x, expected.x, kEps);
    EXPECT_NEAR(actual.y, expected.y, kEps);
    EXPECT_NEAR(actual.z, expected.z, kEps);
}

float H(float t) {
    return 3.0f * t * t - 2.0f * t * t * t;
}

TEST_F(CollectEffectTest, BothStartHiddenAndShowOnlyTheChangesOfTheirOwnSign) {
    struct Case {
        int change;
        bool gainShown, lossShown;
    };
    EXPECT_FALSE(gain.Shown());
    EXPECT_FALSE(loss.Shown());
    EXPECT_EQ(gain.Alpha(), 0.0f);
    EXPECT_EQ(gain.image->Color(), glm::vec4(glm::vec3(kGainColor), 0.0f));
    EXPECT_EQ(loss.image->Color(), glm::vec4(1.0f, 1.0f, 1.0f, 0.0f));
    for (const Case& c : {Case{0, false, false}, Case{3, true, false}, Case{-3, false, true}}) {
        SCOPED_TRACE(c.change);
        Change(c.change);
        Frame();
        EXPECT_EQ(gain.Shown(), c.gainShown);
        EXPECT_EQ(loss.Shown(), c.lossShown);
        EXPECT_EQ(gain.State()["_active"].get<bool>(), c.gainShown);
        EXPECT_EQ(loss.State()["_active"].get<bool>(), c.lossShown);
        RestartLevel();
    }
}

// One change with the default timings: 1 s of growth to full size, 1 s of waiting while
// shrinking to 0.55, 2 s of fading and sliding one panel height; the gain counter rises into its
// placed position, the loss counter sinks below it.
TEST_F(CollectEffectTest, OneChangeShowsForFourSecondsAndSlidesOnePanelHeight) {
    struct Case {
        Counter* counter;
        int change;
        glm::vec3 start, end;
        glm::vec4 color;
    };
    for (const Case& c : {Case{&gain, 6, gain.placed + kDown, gain.placed, kGainColor},
                          Case{&loss, -6, loss.placed, loss.placed + kDown, kLossColor}}) {
        SCOPED_TRACE(c.change);
        const Counter& counter = *c.counter;
        Change(c.change);
        EXPECT_TRUE(counter.Shown());
        EXPECT_FLOAT_EQ(counter.Scale(), 0.1f);
        ExpectNear(counter.Position(), c.start);
        EXPECT_EQ(counter.Alpha(), 1.0f);
        EXPECT_EQ(counter.image->Color(), glm::vec4(glm::vec3(c.color), 1.0f));
        Frames(4);
        EXPECT_NEAR(counter.Scale(), 0.5f, kEps);  // h(0.5)
        Frames(4);
        EXPECT_NEAR(counter.Scale(), 1.0f, kEps);
        EXPECT_FALSE(counter.State()["_scaleUp"].get<bool>());
        Frames(4);
        EXPECT_NEAR(counter.Scale(), 0.1f + 0.9f * H(0.75f), kEps);
        Frames(4);
        EXPECT_NEAR(counter.Scale(), 0.55f, kEps);
        EXPECT_TRUE(counter.State()["_disappear"].get<bool>());
        ExpectNear(counter.Position(), c.start);
        EXPECT_EQ(counter.Alpha(), 1.0f);
        Frames(8);  // halfway through the fade, at the size it waited at
        EXPECT_NEAR(counter.Alpha(), 0.5f, kEps);
        EXPECT_NEAR(counter.image->Color().a, 0.5f, kEps);
        ExpectNear(counter.Position(), (c.start + c.end) * 0.5f);
        EXPECT_NEAR(counter.Scale(), 0.55f, kEps);
        Frames(7);
        EXPECT_TRUE(counter.Shown());
        Frame();
        EXPECT_FALSE(counter.Shown());
        EXPECT_FALSE(counter.State()["_active"].get<bool>());
        ExpectNear(counter.Position(), c.end);
        EXPECT_EQ(counter.Alpha(), 0.0f);
    }
}

// A further gain while growing or waiting adds to the number on display and grows on from the
// current size, and the wait starts again.
TEST_F(CollectEffectTest, GainsInQuickSuccessionAddUpOnOnePopup) {
    Change(3);
    EXPECT_EQ(gain.text->GetText(), "+3");
    Frames(3);
    Change(4);
    EXPECT_EQ(gain.text->GetText(), "+7");
    Frame();
    EXPECT_NEAR(gain.Scale(), 0.5f, kEps);  // on from 3/8 of the growth, not from nothing
    ExpectNear(gain.Position(), gain.placed + kDown);
    Frames(4 + 4);  // the rest of the growth, then half the wait
    Change(2);
    EXPECT_EQ(gain.text->GetText(), "+9");
    Frame();
    EXPECT_NEAR(gain.Scale(), H(0.875f), kEps);
    Frames(1 + 7);
    EXPECT_FALSE(gain.State()["_disappear"].get<bool>());  // a whole wait again
    Frame();
    EXPECT_TRUE(gain.State()["_disappear"].get<bool>());
    EXPECT_EQ(gain.text->GetText(), "+9");
}

TEST_F(CollectEffectTest, AGainDuringTheFadeStartsAFreshPopup) {
    Change(3);
    Frames(16 + 6);
    ASSERT_LT(gain.Alpha(), 1.0f);
    Change(5);
    EXPECT_EQ(gain.text->GetText(), "+5");
    EXPECT_FLOAT_EQ(gain.Scale(), 0.1f);
    ExpectNear(gain.Position(), gain.placed + kDown);
    EXPECT_EQ(gain.Alpha(), 1.0f);
    EXPECT_EQ(gain.image->Color().a, 1.0f);
    Frame();
    EXPECT_NEAR(gain.Scale(), H(0.125f), kEps);
    EXPECT_EQ(gain.Alpha(), 1.0f);
    Frames(31);  // a whole showing of its own
    EXPECT_FALSE(gain.Shown());
}

// The running count is truncated toward zero; a second loss runs on from the total shown so far,
// part of the way along because the growth resumes from the shrunk scale.
TEST_F(CollectEffectTest, TheLossCountRunsDownDuringTheGrowth) {
    Change(-5);
    std::vector<std::string> shown;
    for (int i = 0; i < 8; ++i) {
        Frame();
        shown.push_back(loss.text->GetText());
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"0", "0", "-1", "-2", "-2", "-3", "-4", "-5"}));
    Frames(4);  // into the wait: the scale is 3/4 of the way
    EXPECT_EQ(loss.text->GetText(), "-5");
    Change(-2);
    EXPECT_EQ(loss.text->GetText(), "-5");
    Frame();
    EXPECT_EQ(loss.text->GetText(), "-6");  // -5 - 2 x 7/8
    Frame();
    EXPECT_EQ(loss.text->GetText(), "-7");
    Frames(8);
    EXPECT_EQ(loss.text->GetText(), "-7");  // the text stands while waiting
}

TEST_F(CollectEffectTest, ARestartInAnyPhaseHidesTheCounterAndTheNextChangePopsUpFresh) {
    for (int frames : {0, 4, 12, 20}) {  // just popped up, growing, waiting, fading
        SCOPED_TRACE(frames);
        Change(3);
        Change(-3);
        Frames(frames);
        RestartLevel();
        for (const Counter* c : {&gain, &loss}) {
            EXPECT_FALSE(c->Shown());
            EXPECT_FALSE(c->State()["_active"].get<bool>());
            EXPECT_EQ(c->State()["_lastVal"].get<int>(), 0);
        }
        Frames(2);
        EXPECT_FALSE(gain.Shown());
        EXPECT_FALSE(loss.Shown());
        Change(4);
        Change(-4);
        EXPECT_EQ(gain.text->GetText(), "+4");
        for (const Counter* c : {&gain, &loss}) {
            EXPECT_TRUE(c->Shown());
            EXPECT_FLOAT_EQ(c->Scale(), 0.1f);
            EXPECT_EQ(c->Alpha(), 1.0f);
        }
        ExpectNear(gain.Position(), gain.placed + kDown);
        ExpectNear(loss.Position(), loss.placed);
        Frames(4);
        EXPECT_EQ(loss.text->GetText(), "-1");  // 1 - 5 x 1/2: counting from 1 again
        RestartLevel();
    }
}

// Without a player there is nothing to listen to; the counter still works when called.
class CollectEffectWithoutPlayerTest : public CollectEffectTest {
protected:
    CollectEffectWithoutPlayerTest() : CollectEffectTest(false) {}
};

TEST_F(CollectEffectWithoutPlayerTest, TheCounterStartsHiddenAndStillShowsACallersChange) {
    ASSERT_EQ(manager->PlayerController(), nullptr);
    EXPECT_FALSE(gain.Shown());
    gain.object->GetComponent<CollectEffect>()->CollectEvent(2);
    Frame();
    EXPECT_TRUE(gain.Shown());
    EXPECT_EQ(gain.text->GetText(), "+2");
}

}  // namespace
}  // namespace FloeRunner
