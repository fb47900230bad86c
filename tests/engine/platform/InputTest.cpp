/*
 * Checks that the static Input functions read the one state returned by Input::State(). A scripted
 * HeadlessInput writes into that same object frame by frame, and the shorthand calls must show
 * each change.
 */
#include "engine/platform/Input.h"

#include <sstream>

#include <gtest/gtest.h>

#include "engine/platform/HeadlessInput.h"

namespace {

using engine::platform::HeadlessInput;
using engine::platform::Input;
using engine::platform::InputScript;
using engine::platform::InputState;

class InputTest : public ::testing::Test {
protected:
    // The state is process-wide: leave it as other tests expect to find it.
    void SetUp() override { Input::State() = InputState(); }
    // Assigning a fresh state drops a hold or position that would otherwise carry over into the
    // next test.
    void TearDown() override { Input::State() = InputState(); }
};

TEST_F(InputTest, ShorthandReadsTheSharedState) {
    std::istringstream in("4 down 30 40\n4 key R\n6 up 31 41\n");
    HeadlessInput headless(InputScript::Parse(in, "test"));

    headless.BeginFrame(4, Input::State());
    EXPECT_TRUE(Input::GetPointerDown());
    EXPECT_TRUE(Input::GetPointer());
    EXPECT_FALSE(Input::GetPointerUp());
    EXPECT_EQ(Input::PointerPosition(), glm::vec2(30.0f, 40.0f));
    EXPECT_TRUE(Input::GetKeyDown("R"));

    // Frame 5 has no events: the press and the key are over, but the pointer stays held until the
    // release on frame 6.
    headless.BeginFrame(5, Input::State());
    EXPECT_FALSE(Input::GetPointerDown());
    EXPECT_TRUE(Input::GetPointer());
    EXPECT_FALSE(Input::GetKeyDown("R"));

    headless.BeginFrame(6, Input::State());
    EXPECT_TRUE(Input::GetPointerUp());
    EXPECT_FALSE(Input::GetPointer());
    EXPECT_EQ(Input::PointerPosition(), glm::vec2(31.0f, 41.0f));
}

}  // namespace
