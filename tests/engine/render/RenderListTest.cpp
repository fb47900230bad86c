/*
 * Puts mesh and sprite renderers in a scene, has RenderList build a frame from them and checks the
 * batches that come out. A frame keeps its instances in one array, and a batch names a run of it
 * by first index and count, so the order of both is the drawing order. The fixture reuses one list
 * and one frame for all builds of a test, which lets later builds work in storage that earlier
 * ones have grown. The tests cover grouping, sorting by depth, what is left out, and draw calls
 * and allocations in a large scene.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/FrameLoop.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/NullBackend.h"
#include "engine/render/RenderList.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/SpriteRenderer.h"
#include "tests/support/AllocationCounter.h"

namespace engine::render {
namespace {

class RenderListTest : public ::testing::Test {
protected:
    // Tests start with a camera because a build without an enabled one draws nothing.
    RenderListTest() { scene.CreateGameObject("camera").AddComponent<Camera>(); }

    // The mesh name also names the object. A colour with alpha below 1 makes the renderer
    // transparent.
    MeshRenderer& Add(const std::string& mesh, glm::vec4 color = glm::vec4(1.0f)) {
        auto& r = scene.CreateGameObject(mesh).AddComponent<MeshRenderer>();
        r.SetMesh(mesh);
        r.SetColor(color);
        return r;
    }
    // Returns the shared frame, so a reference kept from an earlier call shows the contents of the
    // latest build.
    const FrameData& Build() {
        list.Build(scene, 540, 960, 0.0f, frame);
        return frame;
    }

    core::Scene scene;
    RenderList list;
    FrameData frame;
};

TEST_F(RenderListTest, BatchesByMeshShadingAndTransparencyWithOpaqueFirst) {
    Add("box");
    Add("plate");
    Add("box", glm::vec4(1, 0, 0, 0.5f));  // transparent: its own batch, after the opaque ones
    Add("box");
    MeshRenderer& glowing = Add("box");
    glowing.SetUnlit(true);
    scene.CreateGameObject("sprite").AddComponent<SpriteRenderer>();
    const FrameData& f = Build();

    struct Expected {
        const char* mesh;
        Shading shading;
        bool transparent;
        int count;
    };
    // Nothing is given a position, so depth cannot separate the batches. The opaque ones come in
    // the order their first member was made, and the one transparent box goes last although it was
    // made third.
    const Expected expected[] = {{"box", Shading::Lit, false, 2},
                                 {"plate", Shading::Lit, false, 1},
                                 {"box", Shading::Unlit, false, 1},
                                 {"circle", Shading::Unlit, false, 1},
                                 {"box", Shading::Lit, true, 1}};
    ASSERT_EQ(f.batches.size(), std::size(expected));
    int first = 0;
    for (std::size_t i = 0; i < f.batches.size(); ++i) {
        const DrawBatch& b = f.batches[i];
        EXPECT_EQ(b.mesh->Name(), expected[i].mesh) << i;
        EXPECT_EQ(b.shading, expected[i].shading) << i;
        EXPECT_EQ(b.transparent, expected[i].transparent) << i;
        EXPECT_EQ(b.count, expected[i].count) << i;
        // Batches must follow one another in the instance array without gaps or overlap: the
        // counts 2, 1, 1, 1, 1 put the first indices at 0, 2, 3, 4, 5 and end at 6.
        EXPECT_EQ(b.first, first) << i;
        first += b.count;
    }
    EXPECT_EQ(f.instances.size(), 6u);
    EXPECT_EQ(f.DrawCalls(), 2 + 5);  // sky, water and one call per batch
}

TEST_F(RenderListTest, InstancesOfABatchKeepTheOrderTheyWereMadeIn) {
    // Transparent ones blend in this order; made between them, others must not disturb it.
    const float alphas[] = {0.5f, 0.2f, 0.9f, 0.4f, 0.7f};
    for (float alpha : alphas) {
        Add("box", glm::vec4(1, 1, 1, alpha));
        Add("plate", glm::vec4(1, 1, 1, alpha));
        Add("box");
    }
    const FrameData& f = Build();
    // One opaque batch of boxes and two transparent ones, boxes and plates, with five copies in
    // each.
    ASSERT_EQ(f.batches.size(), 3u);
    for (const DrawBatch& b : f.batches) {
        if (!b.transparent) {
            continue;
        }
        SCOPED_TRACE(b.mesh->Name());
        ASSERT_EQ(b.count, static_cast<int>(std::size(alphas)));
        for (int i = 0; i < b.count; ++i) {
            EXPECT_EQ(f.instances[static_cast<std::size_t>(b.first + i)].color.a, alphas[i]) << i;
        }
    }
}

TEST_F(RenderListTest, OpaqueGoesNearestFirstAndTransparentFarthestFirstAlongTheView) {
    // The camera looks along +X from x = -10: depth is x + 10, which neither world z nor the
    // distance to the camera orders the same way; two boxes and a plate are behind it.
    core::Transform& camera = scene.FindObjectOfType<Camera>()->GetTransform();
    // Turned 90 degrees about Y, the camera looks along +X. Depths for the drawn order below are
    // -3 and 30 for the plates, -2, 10, 13 and 18 for the opaque boxes, and 16, 11 and -1 for the
    // transparent ones. Those behind the camera are sorted by their negative depth, not dropped.
    camera.SetPosition({-10, 0, 0});
    camera.SetEulerAngles({0, 90, 0});
    struct Made {
        const char* mesh;
        bool transparent;
        float x;
    };
    const Made made[] = {{"box", false, 3},   {"plate", false, 20}, {"box", true, 1},
                         {"box", false, -12}, {"box", true, 6},     {"plate", false, -13},
                         {"box", false, 8},   {"box", true, -11},   {"box", false, 0}};
    for (const Made& m : made) {
        Add(m.mesh, glm::vec4(1, 1, 1, m.transparent ? 0.5f : 1.0f))
            .GetTransform()
            .SetPosition({m.x, 0, -m.x});
    }
    const FrameData& f = Build();

    // The plate batch's nearest copy is nearer than the boxes' nearest, so it goes first.
    const Made drawn[] = {{"plate", false, -13}, {"plate", false, 20}, {"box", false, -12},
                          {"box", false, 0},     {"box", false, 3},    {"box", false, 8},
                          {"box", true, 6},      {"box", true, 1},     {"box", true, -11}};
    // Walking the batches and then their instances gives the order of drawing. The fourth column
    // of the model matrix holds the position, and x differs for each object, so it tells which one
    // was drawn.
    std::vector<Made> order;
    for (const DrawBatch& b : f.batches) {
        for (int i = b.first; i < b.first + b.count; ++i) {
            order.push_back(Made{b.mesh->Name().c_str(), b.transparent,
                                 f.instances[static_cast<std::size_t>(i)].model[3].x});
        }
    }
    ASSERT_EQ(order.size(), std::size(drawn));
    for (std::size_t i = 0; i < order.size(); ++i) {
        EXPECT_STREQ(order[i].mesh, drawn[i].mesh) << i;
        EXPECT_EQ(order[i].transparent, drawn[i].transparent) << i;
        EXPECT_FLOAT_EQ(order[i].x, drawn[i].x) << i;
    }
}

TEST_F(RenderListTest, HiddenAndForeignDrawablesAreLeftOutAndNoCameraDrawsNothing) {
    // Three ways to be left out: a disabled component, an inactive object and a renderer in
    // another scene.
    Add("box").SetEnabled(false);
    Add("plate").GetGameObject().SetActive(false);
    core::Scene other;
    other.CreateGameObject("elsewhere").AddComponent<MeshRenderer>();
    EXPECT_TRUE(Build().batches.empty());

    scene.FindObjectOfType<Camera>()->SetEnabled(false);
    // With a visible box in the scene, the zero draw calls can come only from the missing camera;
    // sky and water are skipped too.
    Add("box");
    EXPECT_FALSE(Build().hasCamera);
    EXPECT_EQ(frame.DrawCalls(), 0);
}

TEST_F(RenderListTest, ALargeSceneStaysWithinAFewDrawCallsAndBuildsWithoutAllocating) {
    for (int i = 0; i < 250; ++i) {
        Add("penguin", glm::vec4(0.1f, 0.1f, 0.1f, 1.0f));
    }
    for (int i = 0; i < 300; ++i) {
        Add("plate", glm::vec4(0.9f, 0.95f, 1.0f, 1.0f));
    }
    for (int i = 0; i < 400; ++i) {
        Add("box");
    }
    RenderSettings& settings = scene.CreateGameObject("settings").AddComponent<RenderSettings>();
    settings.water = false;
    NullBackend backend;
    backend.Draw(Build());
    // 950 objects share three meshes with one kind of shading each, which makes three batches.
    // Water is switched off, so the sky is the one extra call.
    EXPECT_EQ(backend.DrawCalls(), 1 + 3);
    EXPECT_LE(backend.DrawCalls(), 60);

    // Counting starts after the build above has grown the list and the frame to this scene's size.
    // The ten repeats must get by with that storage.
    floerunner::testing::AllocationCounter allocations;
    for (int i = 0; i < 10; ++i) {
        Build();
    }
    EXPECT_EQ(allocations.Count(), 0u);
}

}  // namespace
}  // namespace engine::render
