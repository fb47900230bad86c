/*
 * Drives InputState directly, with no script, to check what lasts for one frame and what lasts
 * longer. Apply adds an event to the current frame, and BeginFrame drops the down, up and key
 * flags but leaves hold and position alone.
 */
#include "engine/platform/InputState.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using engine::platform::InputEvent;
using engine::platform::InputState;
using Kind = InputEvent::Kind;

InputEvent Key(const std::string& name) {
    return {0, Kind::Key, 0.0f, 0.0f, name};
}

TEST(InputStateTest, BeginFrameClearsThisFrameFlagsButKeepsHoldAndPosition) {
    InputState state;
    state.Apply({0, Kind::Down, 3.0f, 4.0f, ""});
    state.Apply(Key("Space"));
    EXPECT_TRUE(state.PointerDownThisFrame());
    EXPECT_TRUE(state.PointerHeld());
    EXPECT_TRUE(state.KeyDownThisFrame("Space"));

    state.BeginFrame();
    EXPECT_FALSE(state.PointerDownThisFrame());
    EXPECT_FALSE(state.KeyDownThisFrame("Space"));
    EXPECT_TRUE(state.PointerHeld());
    EXPECT_EQ(state.PointerPosition(), glm::vec2(3.0f, 4.0f));

    // A release carries a position too, so the pointer moves to (5, 6) as the hold ends.
    state.Apply({1, Kind::Up, 5.0f, 6.0f, ""});
    EXPECT_TRUE(state.PointerUpThisFrame());
    EXPECT_FALSE(state.PointerHeld());
    state.BeginFrame();
    EXPECT_FALSE(state.PointerUpThisFrame());
    EXPECT_EQ(state.PointerPosition(), glm::vec2(5.0f, 6.0f));
}

TEST(InputStateTest, EveryKeyOfABusyFrameIsSeenAndNoneLeaksIntoTheNext) {
    std::vector<std::string> names;
    for (int i = 0; i < 40; ++i) {
        // Odd numbers get a long suffix, so names that fit a string's inline buffer alternate with
        // names that do not.
        names.push_back("Key" + std::to_string(i) + (i % 2 ? "WithANameTooLongToStoreInline" : ""));
    }
    InputState state;
    for (const std::string& name : names) {
        state.Apply(Key(name));
    }
    for (const std::string& name : names) {
        EXPECT_TRUE(state.KeyDownThisFrame(name)) << name;
    }
    // "Key" is the start of all 40 names, so a match on the prefix alone would be caught here.
    EXPECT_FALSE(state.KeyDownThisFrame("Key"));
    EXPECT_FALSE(state.KeyDownThisFrame("key0")) << "names are matched exactly";

    // A quieter frame reuses the storage: earlier names must not show through.
    state.BeginFrame();
    state.Apply(Key("Escape"));
    EXPECT_TRUE(state.KeyDownThisFrame("Escape"));
    for (const std::string& name : names) {
        EXPECT_FALSE(state.KeyDownThisFrame(name)) << name;
    }
}

}  // namespace
