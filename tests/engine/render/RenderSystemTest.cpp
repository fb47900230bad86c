/*
 * Runs RenderSystem inside a frame loop with a backend that records what it is given and a source
 * that counts how often it is asked. In a drawn frame the system reads the screen size, gathers
 * the scene, lets its sources contribute and passes the frame to the backend. With drawing
 * switched off none of that gathering happens, and the last drawn frame stays readable.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/FrameLoop.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/FrameData.h"
#include "engine/render/FrameSource.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/RenderSystem.h"

namespace engine::render {
namespace {

// Keeps what it was asked to draw.
class RecordingBackend final : public RenderBackend {
public:
    void Draw(const FrameData& frame) override {
        sizes.push_back({frame.width, frame.height});
        instances.push_back(static_cast<int>(frame.instances.size()));
    }
    int DrawCalls() const override { return 0; }
    bool ReadPixels(std::vector<std::uint8_t>&, int&, int&) override { return false; }

    std::vector<glm::ivec2> sizes;
    std::vector<int> instances;
};

class CountingSource final : public FrameSource {
public:
    void Contribute(FrameData&) override { ++asked; }
    int asked = 0;
};

// A camera and one box, drawn through the frame loop at a screen size the test changes.
class RenderSystemTest : public ::testing::Test {
protected:
    RenderSystemTest() {
        scene.CreateGameObject("camera").AddComponent<Camera>();
        scene.CreateGameObject("box").AddComponent<MeshRenderer>().SetMesh("box");
        system.AddSource(source);
        loop.AddSystem(system);
    }

    // The system's initialiser uses scene, backend and screen, so these are declared before it.
    // Its lambda reads the screen member when called, which is how a test can change the size
    // between two frames.
    core::Scene scene;
    core::FrameLoop loop{scene};
    RecordingBackend backend;
    CountingSource source;
    glm::ivec2 screen{540, 960};
    RenderSystem system{scene, backend, [this] { return screen; }};
};

TEST_F(RenderSystemTest, DrawsEveryFrameAtTheScreenSizeOfThatFrame) {
    loop.RunFrame(0.02f);
    screen = {800, 600};
    loop.RunFrame(0.02f);
    EXPECT_EQ(backend.sizes, (std::vector<glm::ivec2>{{540, 960}, {800, 600}}));
    EXPECT_EQ(backend.instances, (std::vector<int>{1, 1}));
    EXPECT_EQ(source.asked, 2);
}

TEST_F(RenderSystemTest, FramesThatAreNotDrawnAreNotGatheredEither) {
    loop.RunFrame(0.02f);
    system.SetDrawing(false);
    scene.CreateGameObject("late box").AddComponent<MeshRenderer>().SetMesh("box");
    for (int i = 0; i < 3; ++i) {
        loop.RunFrame(0.02f);
    }
    EXPECT_EQ(backend.instances, (std::vector<int>{1}));
    EXPECT_EQ(source.asked, 1);
    // The late box is already in the scene, but the kept frame still holds the one instance it was
    // drawn with. The second box appears once drawing is back on.
    EXPECT_EQ(system.LastFrame().instances.size(), 1u);

    system.SetDrawing(true);  // the frame a screenshot keeps shows the scene as it is now
    loop.RunFrame(0.02f);
    EXPECT_EQ(backend.instances, (std::vector<int>{1, 2}));
    EXPECT_EQ(source.asked, 2);
}

}  // namespace
}  // namespace engine::render
