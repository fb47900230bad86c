/*
 * Plays parsed scripts through HeadlessInput into an InputState and checks what a game would read
 * in a given frame. BeginFrame is called with rising frame numbers; it clears what belonged to the
 * previous frame, then applies the events scripted for the new one, while hold and position carry
 * over. The last test repeats this with an allocation counter running.
 */
#include "engine/platform/HeadlessInput.h"

#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/AllocationCounter.h"

namespace {

using engine::platform::HeadlessInput;
using engine::platform::InputEvent;
using engine::platform::InputScript;
using engine::platform::InputState;

InputScript ParseText(const std::string& text) {
    std::istringstream in(text);
    return InputScript::Parse(in, "test");
}

// What the state should show right after BeginFrame for one frame. The flags down, up and space
// hold for that frame alone, while held and position last until an event changes them.
struct FrameView {
    int frame;
    bool down;
    bool up;
    bool held;
    glm::vec2 position;
    bool space;
};

TEST(HeadlessInputTest, EachFrameSeesOnlyItsOwnEvents) {
    HeadlessInput headless(
        ParseText("10 down 100 200\n"
                  "12 move 110 210\n"
                  "15 up 120 220\n"
                  "20 down 5 6\n"
                  "20 up 7 8\n"
                  "22 key Space\n"));
    // Frame 20 has both a press and a release: both flags are set, held ends up false, and the
    // position is that of the later event, (7, 8). Frames such as 11 and 16 have no events and
    // show only what carried over.
    const std::vector<FrameView> expected = {
        {9, false, false, false, {0, 0}, false},      {10, true, false, true, {100, 200}, false},
        {11, false, false, true, {100, 200}, false},  {12, false, false, true, {110, 210}, false},
        {14, false, false, true, {110, 210}, false},  {15, false, true, false, {120, 220}, false},
        {16, false, false, false, {120, 220}, false}, {20, true, true, false, {7, 8}, false},
        {21, false, false, false, {7, 8}, false},     {22, false, false, false, {7, 8}, true},
        {23, false, false, false, {7, 8}, false},
    };
    InputState state;
    auto next = expected.begin();
    // Frames without a row are still run, because the state builds up from one to the next. Rows
    // must be in rising frame order, as next moves on only at a match. It reaches the end on the
    // last frame, after which the loop stops and does not read it again.
    for (int frame = 0; frame <= expected.back().frame; ++frame) {
        headless.BeginFrame(frame, state);
        if (frame != next->frame) {
            continue;
        }
        SCOPED_TRACE("frame " + std::to_string(frame));
        EXPECT_EQ(state.PointerDownThisFrame(), next->down);
        EXPECT_EQ(state.PointerUpThisFrame(), next->up);
        EXPECT_EQ(state.PointerHeld(), next->held);
        EXPECT_EQ(state.PointerPosition(), next->position);
        EXPECT_EQ(state.KeyDownThisFrame("Space"), next->space);
        ++next;
    }
}

TEST(HeadlessInputTest, AnEmptyScriptStillStartsEachFrame) {
    InputState state;
    // Applied directly, so there is a down flag for BeginFrame to clear although the script has
    // nothing for frame 1.
    state.Apply({0, InputEvent::Kind::Down, 1.0f, 2.0f, ""});
    HeadlessInput headless{InputScript()};
    headless.BeginFrame(1, state);
    EXPECT_FALSE(state.PointerDownThisFrame());
    EXPECT_TRUE(state.PointerHeld());
    EXPECT_EQ(state.PointerPosition(), glm::vec2(1.0f, 2.0f));
}

TEST(HeadlessInputTest, SteadyFramesAllocateNothing) {
    std::string text;
    for (int frame = 0; frame < 100; ++frame) {
        const std::string f = std::to_string(frame);
        // Even frames press and odd ones release, so frame 7 reads "7 up 7 7". Two keys follow in
        // each frame, one with a name too long for a string's inline buffer.
        text += f + (frame % 2 ? " up " : " down ") + f + " " + f + "\n";
        text += f + " key Space\n" + f + " key AKeyNameTooLongToStoreInline\n";
    }
    HeadlessInput headless(ParseText(text));
    InputState state;
    // Frame 0 runs before the counting starts, so storage may grow once here. Later frames have
    // the same load of one pointer event and two keys.
    headless.BeginFrame(0, state);

    floerunner::testing::AllocationCounter counter;
    int seen = 0;
    for (int frame = 1; frame < 100; ++frame) {
        headless.BeginFrame(frame, state);
        seen += state.KeyDownThisFrame("AKeyNameTooLongToStoreInline") ? 1 : 0;
    }
    EXPECT_EQ(counter.Count(), 0u);
    // Guards against a hollow pass: the long key must really arrive in each of frames 1 to 99.
    EXPECT_EQ(seen, 99);
}

}  // namespace
