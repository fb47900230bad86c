/*
 * Checks the process-wide screen size: its 540 by 960 default, its replacement by a new size, and
 * the refusal of a size with a zero or negative side. The fixture restores the default after a
 * test, since the first one reads it before setting anything.
 */
#include "engine/platform/Screen.h"

#include <utility>

#include <gtest/gtest.h>

#include "engine/core/Log.h"

namespace {

using engine::core::LogCapture;
using engine::core::LogLevel;
using engine::platform::Screen;

class ScreenTest : public ::testing::Test {
protected:
    // The size is process-wide: put the default back for whichever test runs next.
    void TearDown() override { Screen::SetSize(540, 960); }
};

TEST_F(ScreenTest, StartsAtPhonePortraitSizeAndTakesANewSize) {
    EXPECT_EQ(Screen::Width(), 540);
    EXPECT_EQ(Screen::Height(), 960);
    Screen::SetSize(1080, 1920);
    EXPECT_EQ(Screen::Width(), 1080);
    EXPECT_EQ(Screen::Height(), 1920);
}

TEST_F(ScreenTest, RefusesASizeThatIsNotPositive) {
    Screen::SetSize(720, 1280);
    for (const auto& [width, height] : {std::pair{0, 960}, std::pair{540, 0}, std::pair{-1, -1}}) {
        // A fresh capture per pair keeps the expected warning count at one.
        LogCapture capture;
        Screen::SetSize(width, height);
        EXPECT_EQ(Screen::Width(), 720);
        EXPECT_EQ(Screen::Height(), 1280);
        EXPECT_EQ(capture.Count(LogLevel::Warning, "screen size"), 1) << width << "x" << height;
    }
}

}  // namespace
