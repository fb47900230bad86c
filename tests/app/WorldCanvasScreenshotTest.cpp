/*
 * Renders a small made-up scene through the whole app without a window, then judges the saved PNG
 * by colour. The scene goes into an overlay folder before the app runs, and the app must exit with
 * 0 before its picture is loaded. Each thing to look for has a colour range of its own, so a pixel
 * count and a mean position are enough to tell whether it shows and where.
 */
#include <gtest/gtest.h>

#include "app/App.h"
#include "tests/app/Screenshot.h"
#include "tests/support/TempDir.h"

namespace floerunner {
namespace {

using testing::TempDir;
using ::testing::internal::CaptureStderr;
using ::testing::internal::GetCapturedStderr;

constexpr int kW = 270;
constexpr int kH = 480;

// A gate on the track, seen by the game's camera from behind; beside it a panel with a red left
// half and a blue right half, to tell the panels' left from their right; on the other side a
// green panel behind a block of ice.
TEST(WorldCanvasScreenshotTest, ShowsTheGateLabelAndPanelsInTheScene) {
    TempDir dir;
    TempDir overlay;
    // The panel's 200 by 100 canvas at scale 0.01 is 2 by 1 in the world, and its halves meet at
    // anchor 0.5. The camera stands at z -6, so the ice at z 7.5 is nearer than the green panel at
    // z 9.
    overlay.Write("scenes/Main.json", R"({"objects": [
      {"name": "Camera", "position": [0, 5, -6], "rotation": [25, 0, 0],
       "components": [{"type": "Camera"}]},
      {"template": "Prefabs/multiplier", "name": "Gate", "position": [0, 0, 6]},
      {"name": "Panel", "position": [-2.5, 4, 8], "scale": 0.01,
       "components": [{"type": "Canvas", "renderMode": "WorldSpace", "size": [200, 100]}],
       "children": [
         {"name": "Left", "components": [
           {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0.5, 1], "sizeDelta": [0, 0]},
           {"type": "RawImage", "color": [1, 0, 0, 1]}]},
         {"name": "Right", "components": [
           {"type": "RectTransform", "anchorMin": [0.5, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
           {"type": "RawImage", "color": [0, 0, 1, 1]}]}]},
      {"name": "Hidden", "position": [2.5, 4, 9], "scale": 0.01,
       "components": [{"type": "Canvas", "renderMode": "WorldSpace"}],
       "children": [{"name": "Fill", "components": [
         {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
         {"type": "RawImage", "color": [0, 1, 0, 1]}]}]},
      {"name": "Ice", "position": [2.5, 4, 7.5], "scale": 2,
       "components": [{"type": "MeshRenderer", "mesh": "box"}]}]})");
    Options options;
    options.headless = true;
    options.frames = 2;
    options.width = kW;
    options.height = kH;
    options.dataDir = (dir.Path() / "data").string();
    options.assetsOverlay = overlay.Path().string();
    options.screenshot = (dir.Path() / "gate.png").string();
    CaptureStderr();
    const int code = App(options).Run();
    const std::string err = GetCapturedStderr();
    ASSERT_EQ(code, 0) << err;

    const testing::Screenshot picture(options.screenshot, "FLOERUNNER_WORLD_UI_TEST_PNG");
    ASSERT_TRUE(picture) << testing::Screenshot::Error();
    // The search below walks kW by kH pixels and At checks no bounds, so a picture of another size
    // must stop the test here.
    ASSERT_EQ(picture.Width(), kW);
    ASSERT_EQ(picture.Height(), kH);
    // Where pixels of a colour are, from the top-left: their count and mean position.
    struct Found {
        int count = 0;
        float x = 0.0f;
        float y = 0.0f;
    };
    auto find = [&](auto matches) {
        Found found;
        for (int y = 0; y < kH; ++y) {
            for (int x = 0; x < kW; ++x) {
                const unsigned char* p = picture.At(x, y);
                if (matches(p[0], p[1], p[2])) {
                    ++found.count;
                    found.x += float(x);
                    found.y += float(y);
                }
            }
        }
        // With no match the mean stays at (0, 0), which looks like the top-left corner, so a
        // position means something only beside a count above zero.
        if (found.count > 0) {
            found.x /= float(found.count);
            found.y /= float(found.count);
        }
        return found;
    };
    // Green from 91 to 189 keeps orange apart from the panel's red, which needs green below 40.
    const Found label =
        find([](int r, int g, int b) { return r > 200 && g > 90 && g < 190 && b < 60; });
    const Found red = find([](int r, int g, int b) { return r > 200 && g < 40 && b < 40; });
    const Found blue = find([](int r, int g, int b) { return r < 40 && g < 40 && b > 200; });
    const Found green = find([](int r, int g, int b) { return r < 40 && g > 230 && b < 40; });

    EXPECT_GT(label.count, 100) << "the orange X2 above the gate";
    EXPECT_NEAR(label.x, kW / 2.0f, 15.0f) << "above the gate, in the middle of the track";
    EXPECT_LT(label.y, kH / 2.0f);
    // These two stop the test, since a missing red half would have mean x 0 and pass the
    // left-of-blue check unseen.
    ASSERT_GT(red.count, 100);
    ASSERT_GT(blue.count, 100);
    EXPECT_LT(red.x, blue.x) << "the panel reads left to right, not mirrored";
    EXPECT_LT(blue.x, label.x);
    EXPECT_EQ(green.count, 0) << "the ice in front hides the panel";
}

}  // namespace
}  // namespace floerunner
