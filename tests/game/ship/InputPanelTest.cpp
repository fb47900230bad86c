#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/GameObject.h"
#include "engine/platform/InputEvent.h"
#include "engine/platform/Screen.h"
#include "game/flow/GameManager.h"
#include "game/ship/PlayerController.h"
#include "tests/game/ship/PlayerTest.h"

namespace FloeRunner {
namespace {

using engine::platform::InputEvent;

constexpr float kWidth = 1080.0f;

// A screen 1080 pixels wide, the touch panel over all of it and, above it in the top-left
// corner, a 200-pixel button, with the player settings `playerSettings`; the run has started.
class InputPanelTest : public testing::PlayerTest {
protected:
    explicit InputPanelTest(const std::string& playerSettings = "{}")
        : PlayerTest(250.0f, nullptr, 1.0f / 60.0f, playerSettings) {
        engine::platform::Screen::SetSize(1080, 1920);
        overlay.Write("Test/UI.json", R"({"name": "UI", "components": [{"type": "Canvas"}],
          "children": [
            {"name": "Touch", "components": [
              {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1],
               "sizeDelta": [0, 0]},
              {"type": "Image", "color": [1, 1, 1, 0]}, {"type": "InputPanel"}]},
            {"name": "Button", "components": [
              {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [0, 1],
               "pivot": [0, 1], "sizeDelta": [200, 200]},
              {"type": "Image"}, {"type": "Button"}]}]})");
        panel = &Instantiate("Test/UI").GetTransform().Find("Touch")->GetGameObject();
        Tap(540.0f, 960.0f);
    }

    void Down(float x) { Event(InputEvent::Kind::Down, x); }
    void Move(float x) { Event(InputEvent::Kind::Move, x); }
    void Up(float x) { Event(InputEvent::Kind::Up, x); }
    // One frame that sees the pointer event at `x` (half-way down the screen); the change of
    // the player's requested shift that it brought.
    float Event(InputEvent::Kind kind, float x, float y = 960.0f) {
        const float before = TargetShift();
        Press(kind, x, y);
        Frame();
        return TargetShift() - before;
    }
    float PrevX() const { return State(*panel, "InputPanel")["_prevX"].get<float>(); }

    engine::core::GameObject* panel = nullptr;
};

// The default threshold is a hundredth of the width (10.8 pixels) and the drag gain 2 x 0.5.
TEST_F(InputPanelTest, TravelBeyondTheThresholdBecomesShiftRequests) {
    ASSERT_EQ(player->Status(), PlayerStatus::FollowTrack);
    EXPECT_EQ(State(*panel, "InputPanel")["_screenWidth"].get<float>(), kWidth);
    EXPECT_EQ(Event(InputEvent::Kind::Down, 540.0f), 0.0f);
    EXPECT_NEAR(Event(InputEvent::Kind::Move, 551.0f), 11.0f / kWidth, 1e-6f);
    EXPECT_EQ(PrevX(), 551.0f);
    // 10 pixels are below the threshold and wait; 5 more make 15 since the last request.
    EXPECT_EQ(Event(InputEvent::Kind::Move, 561.0f), 0.0f);
    EXPECT_EQ(PrevX(), 551.0f);
    EXPECT_NEAR(Event(InputEvent::Kind::Move, 566.0f), 15.0f / kWidth, 1e-6f);
    // Back, then 540 pixels to the left within one frame: -0.5.
    Move(540.0f);
    EXPECT_NEAR(Event(InputEvent::Kind::Move, 0.0f), -0.5f, 1e-6f);
    // The release hands over the 5 pixels since the last request without the gain.
    Move(540.0f);
    EXPECT_NEAR(Event(InputEvent::Kind::Up, 545.0f), 5.0f / kWidth, 1e-6f);
    // Released: moving the pointer steers no more.
    EXPECT_EQ(Event(InputEvent::Kind::Move, 900.0f), 0.0f);
}

// With the default gain a drag across the whole width moves the target from the centre to an
// edge, and back.
TEST_F(InputPanelTest, ADragAcrossTheWholeWidthMovesTheTargetByOne) {
    Down(0.0f);
    EXPECT_NEAR(Event(InputEvent::Kind::Move, kWidth), 1.0f, 1e-6f);
    Up(kWidth);
    Down(kWidth);
    EXPECT_NEAR(Event(InputEvent::Kind::Move, 0.0f), -1.0f, 1e-6f);
}

// A drag gain of 0.75: a drag steers by its share of the width x 2 x 0.75, while the threshold
// and the release's rest count the travel as it is.
class GainedInputPanelTest : public InputPanelTest {
protected:
    GainedInputPanelTest() : InputPanelTest(R"({"_shiftMultiplier": 0.75})") {}
};

TEST_F(GainedInputPanelTest, TheDragGainScalesEveryRequestButTheRelease) {
    struct Step {
        InputEvent::Kind kind;
        float x;
        float shift;  // the change of the requested shift
    };
    Down(540.0f);
    for (const Step s : {Step{InputEvent::Kind::Move, 551.0f, 1.5f * 11.0f / kWidth},
                         Step{InputEvent::Kind::Move, 561.0f, 0.0f},
                         Step{InputEvent::Kind::Move, 270.0f, 1.5f * -281.0f / kWidth},
                         Step{InputEvent::Kind::Up, 275.0f, 5.0f / kWidth}}) {
        SCOPED_TRACE(s.x);
        EXPECT_NEAR(Event(s.kind, s.x), s.shift, 1e-6f);
    }
}

// A press on the button above the panel is the button's: its drag steers nothing.
TEST_F(InputPanelTest, APressOnAControlAboveThePanelDoesNotSteer) {
    EXPECT_EQ(Event(InputEvent::Kind::Down, 100.0f, 100.0f), 0.0f);
    EXPECT_EQ(Event(InputEvent::Kind::Move, 150.0f, 100.0f), 0.0f);
    EXPECT_EQ(Event(InputEvent::Kind::Up, 150.0f, 100.0f), 0.0f);
    EXPECT_FALSE(State(*panel, "InputPanel")["_trackTouch"].get<bool>());
}

// Once the ship has sunk the requests are refused, but the panel still follows the finger.
TEST_F(InputPanelTest, AfterTheRunTheFingerIsFollowedButTheShipIsNot) {
    for (int i = 0; i < 3; ++i) {
        player->HitByIceberg(player->GetTransform().Position() + glm::vec3(1.0f, 0.0f, 0.0f), true);
    }
    ASSERT_EQ(player->Status(), PlayerStatus::Destroyed);
    const float target = TargetShift();
    Down(540.0f);
    Move(700.0f);
    EXPECT_EQ(PrevX(), 700.0f);
    Up(720.0f);
    EXPECT_EQ(TargetShift(), target);
}

}  // namespace
}  // namespace FloeRunner
