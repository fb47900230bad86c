/*
 * Places decorative components in a live scene, steps it frame by frame and compares the motion
 * with what their settings predict. The rotator tests write a small JSON template, instantiate it
 * and look at the object after one or more frames. Periodic motion is checked by its range and by
 * samples one period apart, which agree whatever phase the object began in. The later tests launch
 * a pointer-following hand on a canvas and feed it input events.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/Instantiate.h"
#include "engine/assets/Resources.h"
#include "engine/assets/StateDump.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/Rotator.h"
#include "game/ui/TickEffect.h"
#include "game/vantor/CreativeHand.h"
#include "game/vantor/UITools.h"
#include "tests/support/GameTest.h"

namespace {

using engine::core::GameObject;
using engine::platform::InputEvent;
using Vantor::Creative::CreativeHand;

class DecorTest : public floerunner::testing::GameTest {
protected:
    using GameTest::GameTest;

    // A copy of `json` in the scene, not yet started.
    GameObject& Place(const std::string& json) {
        // The counter gives each call its own path, Test/Decor0 and then Test/Decor1, so objects
        // placed in one test come from separate files even when their JSON is the same.
        const std::string path = "Test/Decor" + std::to_string(_placed++);
        overlay.Write(path + ".json", json);
        return engine::assets::Instantiate(scene, engine::assets::Resources::LoadTemplate(path));
    }
    static nlohmann::json State(const GameObject& object, const char* type) {
        return engine::assets::StateDump::Describe(
            object, engine::assets::ComponentRegistry::Global())["components"][type];
    }
    // `read()` after each of `count` frames.
    template <class F>
    std::vector<float> Record(int count, F read) {
        std::vector<float> values;
        for (int i = 0; i < count; ++i) {
            // The frame runs before the reading, so values[0] is the state after the first frame,
            // not the placed state.
            Frame();
            values.push_back(read());
        }
        return values;
    }

private:
    int _placed = 0;
};

// The JSON leaves _jumpEnabled alone, and the next test bobs without setting it, so the false read
// below shows that the component switched bobbing off itself for a jump time of 0.
TEST_F(DecorTest, ARotatorWithoutABobbingPeriodStillSpinsAndStaysAtItsHeight) {
    GameObject& spinner = Place(R"({"name": "Spinner", "position": [1, 2, 3], "components": [
        {"type": "Rotator", "rotation": [0, 90, 0], "jumpTime": 0,
         "_startRandomRotation": false}]})");
    const std::vector<float> heights =
        Record(30, [&] { return spinner.GetTransform().Position().y; });
    for (float y : heights) {
        EXPECT_EQ(y, 2.0f);
    }
    EXPECT_FALSE(State(spinner, "Rotator")["_jumpEnabled"].get<bool>());
    // 30 frames of 1/60 s at 90 degrees per second about its own up axis.
    const glm::vec3 forward = spinner.GetTransform().Forward();
    // Half a second of turning gives 45 degrees: forward goes from +z to about (0.707, 0, 0.707),
    // and the positive x also fixes the direction of the turn.
    EXPECT_NEAR(forward.x, std::sin(glm::radians(45.0f)), 1e-4f);
    EXPECT_NEAR(forward.z, std::cos(glm::radians(45.0f)), 1e-4f);
}

TEST_F(DecorTest, ARotatorBobsAboutItsStartHeightWithAPeriodOfFourJumpTimes) {
    // Period 1 s: 60 frames.
    GameObject& bobber = Place(R"({"name": "Bobber", "position": [3, 1, -2], "components": [
        {"type": "Rotator", "jumpTime": 0.25, "jumpHeight": 0.5}]})");
    const std::vector<float> heights =
        Record(120, [&] { return bobber.GetTransform().Position().y; });
    EXPECT_FLOAT_EQ(State(bobber, "Rotator")["savedHeight"].get<float>(), 1.0f);
    for (int i = 0; i < 60; ++i) {
        EXPECT_NEAR(heights[i], heights[i + 60], 1e-4f) << i;
    }
    // The rise from 1 to 1.5 takes one jump time, so the speed is 0.5 / 0.25 = 2 units a second
    // and the height stays between 0.5 and 1.5.
    const auto [low, high] = std::minmax_element(heights.begin(), heights.end());
    // Two units a second: one frame misses the turning point by at most 1/30.
    EXPECT_GE(*low, 0.5f - 1e-5f);
    EXPECT_LE(*low, 0.5f + 1.0f / 30.0f);
    EXPECT_LE(*high, 1.5f + 1e-5f);
    EXPECT_GE(*high, 1.5f - 1.0f / 30.0f);
    EXPECT_FLOAT_EQ(bobber.GetTransform().Position().x, 3.0f);
    EXPECT_FLOAT_EQ(bobber.GetTransform().Position().z, -2.0f);
}

// The scale climbs from 1 to 2 in 0.5 s, which is 1/30 a frame. The sampled extremes may fall
// short of the true ones by that much.
TEST_F(DecorTest, ARotatorPulsesBetweenItsScalesWithAPeriodOfTwoScaleTimes) {
    // Period 1 s: 60 frames.
    GameObject& pulser = Place(R"({"name": "Pulser", "components": [
        {"type": "Rotator", "_jumpEnabled": false, "_scalingEnabled": true, "_scaleTime": 0.5,
         "_scaleMin": 1, "_scaleMax": 2}]})");
    const std::vector<float> scales =
        Record(120, [&] { return pulser.GetTransform().LocalScale().x; });
    for (int i = 0; i < 60; ++i) {
        EXPECT_NEAR(scales[i], scales[i + 60], 1e-4f) << i;
    }
    const auto [low, high] = std::minmax_element(scales.begin(), scales.end());
    EXPECT_GE(*low, 1.0f - 1e-5f);
    EXPECT_LE(*low, 1.0f + 1.0f / 30.0f);
    EXPECT_LE(*high, 2.0f + 1e-5f);
    EXPECT_GE(*high, 2.0f - 1.0f / 30.0f);
    // Only x was recorded; this checks that y and z equal it, so the object keeps its proportions.
    EXPECT_EQ(pulser.GetTransform().LocalScale(), glm::vec3(scales.back()));
}

TEST_F(DecorTest, ARotatorStandsStillWhilePausedOrWithoutAPulsePeriod) {
    // Two reasons to stand still: one object is paused with spin, bob and pulse all on, the other
    // runs but has a scale time of 0.
    GameObject& paused = Place(R"({"name": "Paused", "position": [0, 1, 0], "components": [
        {"type": "Rotator", "rotation": [30, 60, 90], "_scalingEnabled": true,
         "gamePaused": true}]})");
    GameObject& flat = Place(R"({"name": "Flat", "scale": 1.25, "components": [
        {"type": "Rotator", "_jumpEnabled": false, "_scalingEnabled": true, "_scaleTime": 0}]})");
    Frame();  // the random heading is taken when it starts
    const glm::quat heading = paused.GetTransform().Rotation();
    Record(30, [] { return 0.0f; });
    EXPECT_EQ(paused.GetTransform().Rotation(), heading);
    EXPECT_EQ(paused.GetTransform().Position().y, 1.0f);
    EXPECT_EQ(paused.GetTransform().LocalScale(), glm::vec3(1.0f));
    // Without a period the pulse must leave the placed scale of 1.25 alone, and the flag that the
    // JSON set to true must read false afterwards.
    EXPECT_EQ(flat.GetTransform().LocalScale(), glm::vec3(1.25f));
    EXPECT_FALSE(State(flat, "Rotator")["_scalingEnabled"].get<bool>());
}

// Both copies share one JSON and live through the same single frame, so a difference can only come
// from what each picks for itself at the start.
TEST_F(DecorTest, CopiesOfARotatorMoveOutOfStep) {
    const char* json = R"({"name": "Copy", "components": [{"type": "Rotator"}]})";
    GameObject& first = Place(json);
    GameObject& second = Place(json);
    Frame();
    EXPECT_NE(first.GetTransform().Position().y, second.GetTransform().Position().y);
    EXPECT_NE(first.GetTransform().Rotation(), second.GetTransform().Rotation());
}

TEST_F(DecorTest, TheTickEffectStartsAt0Point9707AndRepeatsEvery0Point8Seconds) {
    // Made before the first frame, so its first frame is at t = 0. 0.8 s is 48 frames.
    GameObject& ticker = scene.CreateGameObject("Ticker");
    ticker.AddComponent<TickEffect>();
    const std::vector<float> scales =
        Record(96, [&] { return ticker.GetTransform().LocalScale().x; });
    EXPECT_NEAR(scales[0], 0.9707f, 1e-4f);
    for (int i = 0; i < 48; ++i) {
        EXPECT_NEAR(scales[i], scales[i + 48], 1e-4f) << i;
    }
    const auto [low, high] = std::minmax_element(scales.begin(), scales.end());
    EXPECT_GE(*low, 0.9f - 1e-5f);
    EXPECT_LE(*high, 1.0f + 1e-5f);
    // The bounds above would also accept a scale that hardly moves; this demands that it covers
    // more than nine tenths of the 0.1 range.
    EXPECT_GT(*high - *low, 0.09f);
}

// The hand's own template from the shipped assets.
class CreativeHandTest : public DecorTest {
protected:
    CreativeHandTest() : DecorTest(Options{.shippedAssets = true}) {}

    // The interface point (bottom-left origin) of a pointer at (x, y) from the top-left.
    static glm::vec3 ScreenPoint(float x, float y) {
        // Turns a distance from the top into one from the bottom: on a screen 1000 high, y 100
        // becomes 900.
        return glm::vec3(x, float(engine::platform::Screen::Height()) - y, 0.0f);
    }
    glm::vec3 HandAt(const CreativeHand& hand) const {
        return hand.GetGameObject().GetComponent<engine::ui::RectTransform>()->WorldPosition();
    }

    engine::core::LogCapture log;
};

TEST_F(CreativeHandTest, WithoutACanvasNoHandIsMade) {
    EXPECT_EQ(CreativeHand::Launch(), nullptr);
    EXPECT_TRUE(log.Contains(engine::core::LogLevel::Warning, "canvas"));
    EXPECT_TRUE(scene.FindObjectsOfType<CreativeHand>().empty());
}

TEST_F(CreativeHandTest, LaunchPutsOneHandOnTheCanvasThatGlidesToThePointer) {
    GameObject& canvas = scene.CreateGameObject("UI");
    canvas.AddComponent<engine::ui::Canvas>();
    CreativeHand* hand = CreativeHand::Launch();
    ASSERT_NE(hand, nullptr);
    EXPECT_EQ(hand->GetTransform().Parent(), &canvas.GetTransform());
    EXPECT_EQ(scene.FindObjectsOfType<CreativeHand>().size(), 1u);

    Press(InputEvent::Kind::Move, 400.0f, 100.0f);
    const glm::vec3 target = ScreenPoint(400.0f, 100.0f);
    const float step = 800.0f / 60.0f;
    glm::vec3 at = HandAt(*hand);
    // Rounding up allows for a shorter last step: 500 units at 13.33 a frame take 37.5 steps,
    // hence 38 frames. The hand must therefore set off in the first frame after the event.
    const int frames = int(std::ceil(glm::length(target - at) / step));
    for (int i = 0; i < frames; ++i) {
        Frame();
        const glm::vec3 next = HandAt(*hand);
        EXPECT_LE(glm::length(next - at), step + 1e-2f) << i;
        if (i + 1 < frames) {
            EXPECT_GT(glm::length(target - next), 0.0f) << i;
        }
        at = next;
    }
    EXPECT_LT(glm::length(HandAt(*hand) - target), 1e-3f);
    Frame();
    EXPECT_LT(glm::length(HandAt(*hand) - target), 1e-3f);
    // The hand itself is no interface to the rest of the game, nor in the way of a press.
    EXPECT_FALSE(Vantor::UI::Tools::UITools::IsPointerOverUI());
}

TEST_F(CreativeHandTest, TheHandPressesDownWithThePointerAndLiftsWithIt) {
    scene.CreateGameObject("UI").AddComponent<engine::ui::Canvas>();
    CreativeHand* hand = CreativeHand::Launch();
    ASSERT_NE(hand, nullptr);
    engine::core::Transform& tip = hand->GetTransform().Child(0);
    // Compares angles modulo a full turn, since one orientation can be read back as 359.995 or
    // -0.005 degrees; when 0 is expected the remainder is -0.005 for both.
    auto expectTilt = [&](const glm::vec3& euler) {
        const glm::vec3 now = tip.LocalEulerAngles();
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_NEAR(std::remainder(now[axis] - euler[axis], 360.0f), 0.0f, 1e-2f) << axis;
        }
    };
    Frame();
    expectTilt({0.0f, 0.0f, 35.0f});

    // One frame takes in the press and ten more let it settle: after 11 frames, about 0.18 s, the
    // hand has shrunk to 0.8 and its first child has tilted 15 degrees about x and y.
    Press(InputEvent::Kind::Down, 270.0f, 480.0f);
    Frame();
    for (int i = 0; i < 10; ++i) {
        Frame();
    }
    EXPECT_FLOAT_EQ(hand->GetTransform().LocalScale().x, 0.8f);
    expectTilt({15.0f, 15.0f, 35.0f});

    Press(InputEvent::Kind::Up, 270.0f, 480.0f);
    Frame();
    // A single frame after the release the scale must lie strictly between the two ends, so the
    // lift is gradual and not a snap.
    const float halfway = hand->GetTransform().LocalScale().x;
    EXPECT_GT(halfway, 0.8f);
    EXPECT_LT(halfway, 1.0f);
    for (int i = 0; i < 10; ++i) {
        Frame();
    }
    EXPECT_FLOAT_EQ(hand->GetTransform().LocalScale().x, 1.0f);
    expectTilt({0.0f, 0.0f, 35.0f});
}

}  // namespace
