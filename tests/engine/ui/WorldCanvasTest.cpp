#include <gtest/gtest.h>

#include <glm/vec4.hpp>

#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/render/FrameData.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace engine::ui {
namespace {

using core::GameObject;

// On the default 540 x 960 screen a canvas lays out at half a pixel per layout unit. The panel
// is 300 x 120 units at 0.01 world units each, centred at (5, 2, 10): 3 x 1.2 in the world.
class WorldCanvasTest : public ::testing::Test {
protected:
    WorldCanvasTest() {
        panel.GetTransform().SetPosition({5.0f, 2.0f, 10.0f});
        panel.GetTransform().SetLocalScale(glm::vec3(0.01f));
        Canvas& canvas = panel.AddComponent<Canvas>();
        canvas.SetRenderMode(RenderMode::WorldSpace);
        canvas.SetSize({300.0f, 120.0f});
    }
    GameObject& Element(const char* name, GameObject& parent, glm::vec2 anchor, glm::vec2 size) {
        GameObject& object = scene.CreateGameObject(name, &parent.GetTransform());
        RectTransform& rect = object.AddComponent<RectTransform>();
        rect.SetAnchorMin(anchor);
        rect.SetAnchorMax(anchor);
        rect.SetPivot(anchor);
        rect.SetSizeDelta(size);
        object.AddComponent<Image>();
        return object;
    }
    static glm::vec3 World(const render::UiBatch& batch, glm::vec2 point) {
        return glm::vec3(batch.model * glm::vec4(point, 0.0f, 1.0f));
    }

    core::Scene scene;
    UiSystem ui{scene};
    GameObject& panel = scene.CreateGameObject("Panel");
};

void ExpectNear(const glm::vec3& actual, const glm::vec3& expected, const char* what) {
    for (int axis = 0; axis < 3; ++axis) {
        EXPECT_NEAR(actual[axis], expected[axis], 1e-4f) << what << " axis " << axis;
    }
}

TEST_F(WorldCanvasTest, LaysOutItsChildrenInItsOwnRectPlacedInTheWorld) {
    Element("Fill", panel, {0.5f, 0.5f}, {300.0f, 120.0f});
    Element("Corner", panel, {0.0f, 0.0f}, {50.0f, 50.0f});
    GameObject& screen = scene.CreateGameObject("Screen");
    screen.AddComponent<Canvas>().SetSortOrder(-1);  // drawn first, still over the scene
    Element("Button", screen, {0.5f, 0.5f}, {100.0f, 100.0f});

    render::FrameData frame;
    ui.Contribute(frame);
    ASSERT_EQ(frame.uiQuads.size(), 3u);
    EXPECT_EQ(frame.uiQuads[0].min, glm::vec2(245.0f, 455.0f));  // the screen canvas's
    ASSERT_EQ(frame.uiBatches.size(), 2u);
    EXPECT_FALSE(frame.uiBatches[0].world);
    const render::UiBatch& world = frame.uiBatches[1];
    ASSERT_TRUE(world.world);
    EXPECT_EQ(world.count, 2);  // one canvas, one texture: one batch

    const render::UiQuad& fill = frame.uiQuads[1];
    ExpectNear(World(world, fill.min), {3.5f, 1.4f, 10.0f}, "fill min");
    ExpectNear(World(world, fill.max), {6.5f, 2.6f, 10.0f}, "fill max");
    const render::UiQuad& corner = frame.uiQuads[2];
    ExpectNear(World(world, corner.min), {3.5f, 1.4f, 10.0f}, "corner min");
    ExpectNear(World(world, corner.max), {4.0f, 1.9f, 10.0f}, "corner max");

    // Moving the panel moves what is drawn on it.
    panel.GetTransform().SetPosition({0.0f, 0.0f, 0.0f});
    frame.uiQuads.clear();
    frame.uiBatches.clear();
    ui.Contribute(frame);
    ASSERT_EQ(frame.uiBatches.size(), 2u);
    ExpectNear(World(frame.uiBatches[1], frame.uiQuads[1].max), {1.5f, 0.6f, 0.0f}, "moved");

    // Without a camera nothing of the scene is drawn, panels included.
    EXPECT_EQ(frame.DrawCalls(), 1);
    frame.hasCamera = true;
    frame.water = false;
    EXPECT_EQ(frame.DrawCalls(), 3);  // sky, the panel, the screen canvas
}

TEST_F(WorldCanvasTest, IsNotHitByRaycasts) {
    // The panel's own coordinates hold the screen point (10, 10), and so does the screen image.
    Element("Fill", panel, {0.5f, 0.5f}, {300.0f, 120.0f});
    GameObject& screen = scene.CreateGameObject("Screen");
    screen.AddComponent<Canvas>();
    GameObject& onScreen = Element("Corner", screen, {0.0f, 0.0f}, {100.0f, 100.0f});

    ui.BeginFrame(0);
    const std::vector<GameObject*> hits = ui.RaycastAll({10.0f, 10.0f});
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0], &onScreen);
}

}  // namespace
}  // namespace engine::ui
