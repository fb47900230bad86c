/*
 * Checks where the UI layout puts rectangles: the canvas scale for several screen sizes, then
 * anchors, pivots, offsets and nested scales, and last the layout pass that keeps rectangles and
 * Transforms in step. Inputs are in layout units and expected rectangles in pixels, with the
 * origin at the bottom left. The first tests read a rectangle straight after setting its fields,
 * while the last two call BeginFrame on a UI system to run the pass.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Scene.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace engine::ui {
namespace {

void ExpectRect(const UiRect& actual, glm::vec2 min, glm::vec2 max) {
    EXPECT_NEAR(actual.min.x, min.x, 1e-3f);
    EXPECT_NEAR(actual.min.y, min.y, 1e-3f);
    EXPECT_NEAR(actual.max.x, max.x, 1e-3f);
    EXPECT_NEAR(actual.max.y, max.y, 1e-3f);
}

// The default 540 x 960 screen: half the reference size, so one layout unit is half a pixel.
class LayoutTest : public ::testing::Test {
protected:
    RectTransform& Add(const char* name, core::Transform* parent, glm::vec2 anchorMin,
                       glm::vec2 anchorMax, glm::vec2 pivot, glm::vec2 position, glm::vec2 size) {
        auto& rect = scene.CreateGameObject(name, parent).AddComponent<RectTransform>();
        rect.SetAnchorMin(anchorMin);
        rect.SetAnchorMax(anchorMax);
        rect.SetPivot(pivot);
        rect.SetAnchoredPosition(position);
        rect.SetSizeDelta(size);
        return rect;
    }

    core::Scene scene;
    core::GameObject& root = scene.CreateGameObject("Canvas");
    Canvas& canvas = root.AddComponent<Canvas>();
};

TEST(CanvasTest, ScaleBlendsWidthAndHeightRatios) {
    struct Case {
        int width, height;
        float match, scale;
    };
    // The reference size is 1080 x 1920. At 1080 x 960 the width ratio is 1 and the height ratio
    // 0.5, so match 0 gives the first and match 1 the second. Halfway gives sqrt(1 * 0.5) =
    // 0.7071, a blend of powers and not the average 0.75.
    const std::vector<Case> cases = {{540, 960, 0.5f, 0.5f},
                                     {1080, 1920, 0.3f, 1.0f},
                                     {1080, 960, 0.0f, 1.0f},
                                     {1080, 960, 1.0f, 0.5f},
                                     {1080, 960, 0.5f, 0.70710678f}};
    Canvas canvas;
    for (const Case& c : cases) {
        platform::Screen::SetSize(c.width, c.height);
        canvas.SetMatchWidthOrHeight(c.match);
        EXPECT_NEAR(canvas.ScaleFactor(), c.scale, 1e-5f) << c.width << "x" << c.height;
    }
    // The screen size is global, and the layout tests count on 540 x 960.
    platform::Screen::SetSize(540, 960);
    ExpectRect(Canvas::Rect(), {0, 0}, {540, 960});
}

TEST_F(LayoutTest, AnchorsPivotAndOffsetsPlaceTheRectangle) {
    struct Case {
        glm::vec2 anchorMin, anchorMax, pivot, position, size;
        glm::vec2 min, max;
    };
    // The screen is 1080 x 1920 units. In the top-right case the pivot lands at (540 - 5, 960 -
    // 10) = (535, 950), and 50 x 30 pixels reach back to (485, 920). Where the anchors are apart,
    // the size is added to the span between them: 1080 - 40 = 1040 units, or 520 pixels, from 10
    // to 530.
    const std::vector<Case> cases = {
        // Centred, 100 units square.
        {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 100}, {245, 455}, {295, 505}},
        // Bottom-left corner.
        {{0, 0}, {0, 0}, {0, 0}, {20, 40}, {200, 100}, {10, 20}, {110, 70}},
        // Top-right corner, pulled inwards.
        {{1, 1}, {1, 1}, {1, 1}, {-10, -20}, {100, 60}, {485, 920}, {535, 950}},
        // Stretched both ways with a margin.
        {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -80}, {10, 20}, {530, 940}},
        // A bar across the top.
        {{0, 1}, {1, 1}, {0.5f, 1}, {0, -30}, {0, 120}, {0, 885}, {540, 945}},
    };
    for (const Case& c : cases) {
        RectTransform& rect = Add("Item", &root.GetTransform(), c.anchorMin, c.anchorMax, c.pivot,
                                  c.position, c.size);
        ExpectRect(rect.ScreenRect(), c.min, c.max);
        // Size and RectHeight are in layout units, two to a pixel, so the expected pixel rectangle
        // is doubled.
        const glm::vec2 size = (c.max - c.min) * 2.0f;
        EXPECT_NEAR(rect.Size().x, size.x, 1e-3f);
        EXPECT_NEAR(rect.RectHeight(), size.y, 1e-3f);
    }
}

TEST_F(LayoutTest, ChildrenAreLaidOutInTheirParentAndScaledWithIt) {
    RectTransform& panel =
        Add("Panel", &root.GetTransform(), {0, 0}, {0, 0}, {0, 0}, {100, 200}, {400, 600});
    core::Transform& at = panel.GetTransform();
    RectTransform& fill = Add("Fill", &at, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -20});
    RectTransform& corner = Add("Corner", &at, {1, 1}, {1, 1}, {1, 1}, {0, 0}, {40, 40});
    ExpectRect(panel.ScreenRect(), {50, 100}, {250, 400});
    // 20 units less than the parent is 10 pixels, 5 on each side because the pivot is centred.
    ExpectRect(fill.ScreenRect(), {55, 105}, {245, 395});
    ExpectRect(corner.ScreenRect(), {230, 380}, {250, 400});

    // The panel's scale works about its pivot (its bottom-left corner) on it and its children.
    at.SetLocalScale({2, 2, 1});
    ExpectRect(panel.ScreenRect(), {50, 100}, {450, 700});
    // Distances from the panel's corner double: the left edge was 5 pixels in and is now 10, at
    // 60; the right edge was 195 in and is now 390, at 440.
    ExpectRect(fill.ScreenRect(), {60, 110}, {440, 690});
    // A child's own scale works about its own pivot.
    corner.GetTransform().SetLocalScale({0.5f, 0.5f, 1});
    // The panel's 2 and the corner's 0.5 cancel out, so it is 20 pixels across again, held at its
    // top-right pivot (450, 700).
    ExpectRect(corner.ScreenRect(), {430, 680}, {450, 700});
}

TEST_F(LayoutTest, SetWorldPositionPutsThePivotThereAndMovesTheTransform) {
    RectTransform& panel =
        Add("Panel", &root.GetTransform(), {0, 0}, {0, 0}, {0, 0}, {100, 200}, {400, 600});
    RectTransform& item = Add("Item", &panel.GetTransform(), {0.5f, 0.5f}, {0.5f, 0.5f},
                              {0.5f, 0.5f}, {0, 0}, {40, 40});
    EXPECT_EQ(item.WorldPosition(), glm::vec3(150, 250, 0));
    EXPECT_EQ(item.GetTransform().Position(), glm::vec3(150, 250, 0));

    item.SetWorldPosition({200, 300, 7});
    // The target is 50 pixels from the anchor at (150, 250), which is 100 units.
    EXPECT_NEAR(item.AnchoredPosition().x, 100.0f, 1e-3f);
    EXPECT_NEAR(item.AnchoredPosition().y, 100.0f, 1e-3f);

    panel.GetTransform().SetLocalScale({2, 2, 1});
    // With the panel doubled, its centre is at (250, 400) and one unit of the item is a whole
    // pixel, so the first target needs an offset of (-50, -100) units. Leaving out the parent's
    // scale would miss it.
    for (const glm::vec3 target : {glm::vec3(200, 300, 0), glm::vec3(60, 900, 0)}) {
        item.SetWorldPosition(target);
        for (const glm::vec3 seen : {item.WorldPosition(), item.GetTransform().Position()}) {
            EXPECT_NEAR(seen.x, target.x, 1e-3f);
            EXPECT_NEAR(seen.y, target.y, 1e-3f);
            EXPECT_EQ(seen.z, 0.0f);
        }
    }
}

TEST_F(LayoutTest, LayoutPassFollowsTheRectangleAndTakesTransformMoves) {
    RectTransform& item =
        Add("Item", &root.GetTransform(), {0, 0}, {0, 0}, {0, 0}, {0, 0}, {40, 40});
    UiSystem ui(scene);
    // The Transform is moved directly, past the rectangle, and the next pass turns that into an
    // anchored position: 100 pixels / 0.5 = 200 units.
    item.GetTransform().SetPosition({100, 120, 0});
    ui.BeginFrame(0);
    EXPECT_EQ(item.WorldPosition(), glm::vec3(100, 120, 0));
    EXPECT_NEAR(item.AnchoredPosition().x, 200.0f, 1e-3f);

    // Without a move of the Transform, the rectangle's own fields lead.
    item.SetAnchoredPosition({20, 40});
    ui.BeginFrame(1);
    EXPECT_EQ(item.GetTransform().Position(), glm::vec3(10, 20, 0));
}

// The layout keeps what it visits between frames: an element that is added, switched on or moved
// under another parent after a frame is laid out from the next frame on, and one switched off is
// left alone. Each sits at its parent's top-right corner, where only the layout puts it.
TEST_F(LayoutTest, ChangesOfTheTreeReachTheNextLayout) {
    UiSystem ui(scene);
    RectTransform& panel =
        Add("Panel", &root.GetTransform(), {0, 0}, {0, 0}, {0, 0}, {100, 0}, {200, 200});
    // A first pass over the tree as it stands, so that the additions below are changes to a tree
    // already visited.
    ui.BeginFrame(0);
    const auto corner = [&](const char* name) -> RectTransform& {
        return Add(name, &panel.GetTransform(), {1, 1}, {1, 1}, {0, 0}, {0, 0}, {10, 10});
    };
    const auto at = [](const RectTransform& rect) { return rect.GetTransform().Position(); };

    RectTransform& added = corner("Added");
    RectTransform& off = corner("Off");
    off.GetGameObject().SetActive(false);
    ui.BeginFrame(1);
    EXPECT_EQ(at(added), glm::vec3(150, 100, 0));  // (100 + 200, 200) units, half a pixel each
    const glm::vec3 offAt = at(off);

    panel.SetSizeDelta({100, 100});
    ui.BeginFrame(2);
    // The panel's corner is now at (100 + 100, 100) units, so the child moves though nothing on it
    // was set.
    EXPECT_EQ(at(added), glm::vec3(100, 50, 0));
    EXPECT_EQ(at(off), offAt) << "switched off";

    off.GetGameObject().SetActive(true);
    ui.BeginFrame(3);
    EXPECT_EQ(at(off), glm::vec3(100, 50, 0));
    added.GetTransform().SetParent(&root.GetTransform(), false);
    ui.BeginFrame(4);
    EXPECT_EQ(at(added), glm::vec3(540, 960, 0)) << "at the screen's corner";
}

}  // namespace
}  // namespace engine::ui
