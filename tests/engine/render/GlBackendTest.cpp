#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "engine/core/FrameLoop.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/platform/desktop/SdlWindow.h"
#include "engine/render/Camera.h"
#include "engine/render/FrameData.h"
#include "engine/render/GlBackend.h"
#include "engine/render/GlProgram.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/NullBackend.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/PngWriter.h"
#include "engine/render/RenderList.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "tests/support/TempDir.h"

namespace engine::render {
namespace {

constexpr int kW = 270;
constexpr int kH = 480;

// One hidden window per kind of GL for the whole program, made current on each use; it is never
// closed, so the driver stays loaded to the end (see SdlWindow's destructor).
platform::SdlWindow* SharedWindow(bool gles, std::string& error) {
    static platform::SdlWindow* windows[2] = {nullptr, nullptr};
    platform::SdlWindow*& window = windows[gles ? 1 : 0];
    if (!window) {
        platform::SdlWindow::Settings settings;
        settings.width = kW;
        settings.height = kH;
        settings.offscreen = true;
        settings.liveInput = false;
        settings.gles = gles;
        window = platform::SdlWindow::Open(settings, error).release();
    } else {
        window->MakeCurrent();
    }
    return window;
}

struct Pixel {
    int r, g, b, a;
};

Pixel At(const std::vector<std::uint8_t>& rgba, int x, int y) {
    const std::size_t i = (static_cast<std::size_t>(y) * kW + static_cast<std::size_t>(x)) * 4;
    return Pixel{rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
}

int Byte(float linear) {
    return static_cast<int>(std::lround(std::fmin(linear, 1.0f) * 255.0f));
}

void ExpectColor(const Pixel& p, const glm::vec3& expected, const char* what) {
    EXPECT_NEAR(p.r, Byte(expected.r), 2) << what;
    EXPECT_NEAR(p.g, Byte(expected.g), 2) << what;
    EXPECT_NEAR(p.b, Byte(expected.b), 2) << what;
}

// The pixel (from the top-left) at which `world` is drawn in `frame`.
glm::ivec2 PixelOf(const FrameData& frame, const glm::vec3& world) {
    const glm::vec4 clip = frame.projection * frame.view * glm::vec4(world, 1.0f);
    const glm::vec2 ndc = glm::vec2(clip) / clip.w;
    return {static_cast<int>((ndc.x * 0.5f + 0.5f) * kW),
            static_cast<int>((0.5f - ndc.y * 0.5f) * kH)};
}

core::GameObject& AddCamera(core::Scene& scene, const glm::vec3& position, const glm::vec3& at) {
    core::GameObject& camera = scene.CreateGameObject("camera");
    camera.GetTransform().SetPosition(position);
    camera.GetTransform().LookAt(at);
    camera.AddComponent<Camera>();
    return camera;
}

// The light travels along `direction`.
void AddLight(core::Scene& scene, const glm::vec3& direction) {
    core::GameObject& light = scene.CreateGameObject("light");
    light.GetTransform().LookAt(direction);
    light.AddComponent<Light>();
}

MeshRenderer& AddMesh(core::Scene& scene, const char* mesh, const glm::vec3& position,
                      const glm::vec3& scale, const glm::vec4& color) {
    core::GameObject& object = scene.CreateGameObject(mesh);
    object.GetTransform().SetPosition(position);
    object.GetTransform().SetLocalScale(scale);
    MeshRenderer& renderer = object.AddComponent<MeshRenderer>();
    renderer.SetMesh(mesh);
    renderer.SetColor(color);
    return renderer;
}

// The ship's view of a small ice field: plates on the water, boxes in colours, one unlit, a
// gate's marking circle and a burst of particles.
void BuildIceField(core::Scene& scene) {
    AddCamera(scene, glm::vec3(0, 4, -8), glm::vec3(0, 0.5f, 2));
    AddLight(scene, glm::vec3(0.4f, -1.0f, 0.6f));
    scene.CreateGameObject("settings").AddComponent<RenderSettings>();
    AddMesh(scene, "plate", glm::vec3(-2, 0.05f, 4), glm::vec3(3, 1, 3),
            glm::vec4(0.92f, 0.96f, 1, 1));
    AddMesh(scene, "plate", glm::vec3(3, 0.05f, 9), glm::vec3(4, 1, 3),
            glm::vec4(0.92f, 0.96f, 1, 1));
    AddMesh(scene, "box", glm::vec3(0, 0.5f, 2), glm::vec3(1), glm::vec4(0.9f, 0.2f, 0.1f, 1));
    AddMesh(scene, "box", glm::vec3(3, 1, 9), glm::vec3(1, 2, 1), glm::vec4(0.95f, 0.8f, 0.1f, 1));
    AddMesh(scene, "box", glm::vec3(-2, 0.5f, 4), glm::vec3(1), glm::vec4(0.2f, 0.4f, 0.9f, 0.5f));
    AddMesh(scene, "box", glm::vec3(-3, 0.5f, 1), glm::vec3(0.8f), glm::vec4(0, 1, 0, 1))
        .SetUnlit(true);
    core::GameObject& gate = scene.CreateGameObject("gate");
    gate.GetTransform().SetPosition(glm::vec3(2, 0.02f, 1));
    gate.GetTransform().SetEulerAngles(glm::vec3(90, 0, 0));
    gate.AddComponent<SpriteRenderer>().SetColor(glm::vec4(1, 0, 1, 1));
    core::GameObject& splash = scene.CreateGameObject("splash");
    splash.GetTransform().SetPosition(glm::vec3(1, 1, 3));
    ParticleSystem& particles = splash.AddComponent<ParticleSystem>();
    particles.emissionRate = 0.0f;
    particles.bursts = {ParticleBurst{0.0f, 30}};
    particles.startSpeed = 2.0f;
    core::FrameLoop(scene).RunFrame(0.1f);  // one frame puts the burst in the air
}

// Builds the scene's frame at the context's size, draws it and returns the pixels.
std::vector<std::uint8_t> Render(GlBackend& backend, const core::Scene& scene, FrameData& frame) {
    RenderList list;
    list.Build(scene, kW, kH, 1.5f, frame);
    backend.Draw(frame);
    std::vector<std::uint8_t> rgba;
    int width = 0;
    int height = 0;
    EXPECT_TRUE(backend.ReadPixels(rgba, width, height));
    EXPECT_EQ(width, kW);
    EXPECT_EQ(height, kH);
    return rgba;
}

class GlBackendTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        if (!SharedWindow(false, error)) {
            GTEST_SKIP() << "no GL context: " << error;
        }
    }

    FrameData _frame;
};

TEST_F(GlBackendTest, DrawsTheIceFieldWithOneCallPerBatch) {
    GlBackend backend;
    ASSERT_TRUE(backend.Ok());
    core::Scene scene;
    BuildIceField(scene);
    const std::vector<std::uint8_t> rgba = Render(backend, scene, _frame);

    // Sky, water, lit plates, lit boxes, the unlit box, the circle, the transparent box, the
    // particles.
    NullBackend counter;
    counter.Draw(_frame);
    EXPECT_EQ(_frame.batches.size(), 6u);
    EXPECT_EQ(backend.DrawCalls(), counter.DrawCalls());
    EXPECT_EQ(backend.DrawCalls(), 8);

    std::set<std::uint32_t> colors;
    bool unlitGreen = false;
    bool magentaGate = false;
    for (std::size_t i = 0; i < rgba.size(); i += 4) {
        colors.insert(std::uint32_t(rgba[i]) << 16 | std::uint32_t(rgba[i + 1]) << 8 | rgba[i + 2]);
        unlitGreen = unlitGreen || (rgba[i] == 0 && rgba[i + 1] == 255 && rgba[i + 2] == 0);
        magentaGate = magentaGate || (rgba[i] == 255 && rgba[i + 1] == 0 && rgba[i + 2] == 255);
    }
    EXPECT_GT(colors.size(), 100u);
    EXPECT_TRUE(unlitGreen) << "the unlit green box shows in its own colour";
    EXPECT_TRUE(magentaGate) << "the gate's circle shows in its own colour";

    const Pixel corner = At(rgba, 0, 0);
    const Pixel centre = At(rgba, kW / 2, kH / 2);
    EXPECT_NE(std::tie(centre.r, centre.g, centre.b), std::tie(corner.r, corner.g, corner.b));
    EXPECT_EQ(corner.a, 255);
    // The top of the screen shows the sky above the horizon: bluer than its horizon colour.
    const RenderSettings sky;
    EXPECT_LT(corner.r, Byte(sky.skyHorizonColor.r));
    // The red box stands in the middle of the screen.
    EXPECT_GT(centre.r, 2 * centre.g);
    EXPECT_GT(centre.r, 2 * centre.b);

    if (const char* file = std::getenv("FLOERUNNER_GL_TEST_PNG")) {
        std::string error;
        EXPECT_TRUE(PngWriter::Write(file, rgba, kW, kH, &error)) << error;
    }
}

TEST_F(GlBackendTest, LightsTheFacesTurnedToTheLight) {
    GlBackend backend;
    ASSERT_TRUE(backend.Ok());
    core::Scene scene;
    const glm::vec3 camera(0, 1, -6);
    AddCamera(scene, camera, glm::vec3(0, 1, 0));
    // From the left, above and behind the camera: of a box turned 45 degrees, the face to the
    // front left meets it, the face to the front right and both far faces get none.
    const glm::vec3 toward = glm::normalize(glm::vec3(1, -1, 1));
    AddLight(scene, toward);
    scene.CreateGameObject("settings").AddComponent<RenderSettings>().water = false;
    const glm::vec3 red(0.9f, 0.2f, 0.1f);
    MeshRenderer& box = AddMesh(scene, "box", glm::vec3(0, 1, 0), glm::vec3(2), glm::vec4(red, 1));
    box.GetTransform().SetEulerAngles(glm::vec3(0, 45, 0));
    const std::vector<std::uint8_t> rgba = Render(backend, scene, _frame);

    const Light light;
    const RenderSettings settings;
    // At the middle of an upright face: the ambient at the share an upright face takes of it,
    // the light, and a rim of the box's own colour, as faint as the face is turned to the camera.
    const auto expectFace = [&](glm::vec3 normal, float lambert, const char* what) {
        const glm::vec3 middle = glm::vec3(0, 1, 0) + normal;
        const float rim = 1.0f - glm::dot(normal, glm::normalize(camera - middle));
        const glm::ivec2 pixel = PixelOf(_frame, middle);
        ExpectColor(At(rgba, pixel.x, pixel.y),
                    red * (0.85f * settings.ambientColor + light.Color() * lambert) +
                        0.45f * rim * rim * rim * red * light.Color(),
                    what);
    };
    const glm::vec3 frontLeft = glm::normalize(glm::vec3(-1, 0, -1));
    expectFace(frontLeft, glm::dot(frontLeft, -toward), "front-left face: ambient and light");
    expectFace(glm::normalize(glm::vec3(1, 0, -1)), 0.0f, "front-right face: ambient only");
}

TEST_F(GlBackendTest, FacesTurnedToTheSkyTakeMoreAmbientThanThoseTurnedToTheSea) {
    GlBackend backend;
    ASSERT_TRUE(backend.Ok());
    core::Scene scene;
    // A box tipped 45 degrees toward the camera shows it one face turned up and one turned down,
    // which the light, shining along the view, reaches alike.
    AddCamera(scene, glm::vec3(0, 1, -6), glm::vec3(0, 1, 0));
    AddLight(scene, glm::vec3(0, 0, 1));
    scene.CreateGameObject("settings").AddComponent<RenderSettings>().water = false;
    MeshRenderer& box =
        AddMesh(scene, "box", glm::vec3(0, 1, 0), glm::vec3(2), glm::vec4(0.9f, 0.2f, 0.1f, 1));
    box.GetTransform().SetEulerAngles(glm::vec3(45, 0, 0));
    const std::vector<std::uint8_t> rgba = Render(backend, scene, _frame);
    const Pixel upper = At(rgba, kW / 2, kH / 2 - 20);
    const Pixel lower = At(rgba, kW / 2, kH / 2 + 20);
    EXPECT_GT(upper.r, lower.r + 10) << "the face turned up is the brighter";
}

TEST_F(GlBackendTest, TheSeaMovesWithTime) {
    GlBackend backend;
    ASSERT_TRUE(backend.Ok());
    core::Scene scene;
    AddCamera(scene, glm::vec3(0, 6, -6), glm::vec3(0, 0, 4));
    AddLight(scene, glm::vec3(0.4f, -1.0f, 0.6f));
    scene.CreateGameObject("settings").AddComponent<RenderSettings>();
    const std::vector<std::uint8_t> before = Render(backend, scene, _frame);
    _frame.time += 2.0f;
    backend.Draw(_frame);
    std::vector<std::uint8_t> after;
    int width = 0;
    int height = 0;
    ASSERT_TRUE(backend.ReadPixels(after, width, height));
    // The lower half of the screen is all sea; most of it changes in two seconds.
    int changed = 0;
    int seen = 0;
    for (int y = kH / 2; y < kH; y += 4) {
        for (int x = 0; x < kW; x += 4) {
            const Pixel a = At(before, x, y);
            const Pixel b = At(after, x, y);
            changed += std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 3;
            ++seen;
        }
    }
    EXPECT_GT(changed, seen / 2);
}

TEST_F(GlBackendTest, DrawsAParticleAsASoftDiscFacingTheCamera) {
    GlBackend backend;
    ASSERT_TRUE(backend.Ok());
    core::Scene scene;
    // Seen from the side and above, so that only a camera-facing quad shows as a round disc.
    AddCamera(scene, glm::vec3(-3, 3, -4), glm::vec3(0, 1, 0));
    RenderSettings& settings = scene.CreateGameObject("settings").AddComponent<RenderSettings>();
    settings.water = false;
    settings.skyTopColor = settings.skyHorizonColor = glm::vec3(0);
    core::GameObject& fx = scene.CreateGameObject("fx");
    fx.GetTransform().SetPosition(glm::vec3(0, 1, 0));
    fx.SetActive(false);
    ParticleSystem& particles = fx.AddComponent<ParticleSystem>();
    particles.emissionRate = 0.0f;
    particles.bursts = {ParticleBurst{0.0f, 1}};
    particles.startSpeed = 0.0f;
    particles.startSize = 2.0f;
    particles.startLifetime = 10.0f;
    particles.fadeOut = false;
    fx.SetActive(true);
    core::FrameLoop loop(scene);
    loop.RunFrame(0.1f);
    ASSERT_EQ(particles.ParticleCount(), 1);

    const std::vector<std::uint8_t> rgba = Render(backend, scene, _frame);
    ASSERT_EQ(_frame.batches.size(), 1u);
    EXPECT_EQ(_frame.batches[0].shading, Shading::Particle);
    EXPECT_EQ(backend.DrawCalls(), 2);
    // 2 units across at a distance of sqrt(29) fill 2 / (2 tan 30° sqrt(29)) of the height.
    const int half = static_cast<int>(kH / (2 * std::tan(glm::radians(30.0f)) * std::sqrt(29.0f)));
    const Pixel centre = At(rgba, kW / 2, kH / 2);
    const Pixel edge = At(rgba, kW / 2 + half * 7 / 10, kH / 2);
    const Pixel corner = At(rgba, kW / 2 + half * 9 / 10, kH / 2 - half * 9 / 10);
    EXPECT_GT(centre.r, 250);
    EXPECT_GT(edge.r, 40) << "soft edge";
    EXPECT_LT(edge.r, 215) << "soft edge";
    EXPECT_EQ(corner.r, 0) << "round, not square";
}

// The scene of the sky tests: a red floe on the sea, a green tower rising into a magenta sky,
// drawn once under a yellow sky without the sea, then as it is; returns the second frame.
std::vector<std::uint8_t> RenderOverAYellowSky(GlBackend& backend, core::Scene& scene,
                                               FrameData& frame) {
    RenderSettings& settings = scene.CreateGameObject("settings").AddComponent<RenderSettings>();
    AddMesh(scene, "box", glm::vec3(0, 0, 4), glm::vec3(4, 0.2f, 4), glm::vec4(1, 0, 0, 1))
        .SetUnlit(true);
    AddMesh(scene, "box", glm::vec3(3, 0, 12), glm::vec3(1, 12, 1), glm::vec4(0, 1, 0, 1))
        .SetUnlit(true);
    settings.skyTopColor = settings.skyHorizonColor = glm::vec3(1, 1, 0);
    settings.water = false;
    Render(backend, scene, frame);
    settings.skyTopColor = settings.skyHorizonColor = glm::vec3(1, 0, 1);
    settings.water = true;
    return Render(backend, scene, frame);
}

// Where the last frame's yellow sky is left, if anywhere: the sky did not fill that pixel.
std::string YellowLeft(const std::vector<std::uint8_t>& rgba) {
    for (std::size_t i = 0; i < rgba.size(); i += 4) {
        if (rgba[i] == 255 && rgba[i + 1] == 255 && rgba[i + 2] == 0) {
            return std::to_string(i / 4 % kW) + ", " + std::to_string(i / 4 / kW);
        }
    }
    return {};
}

// The sky fills exactly the pixels that nothing else covers, and neither the sky nor the sea
// shows over what is in front of it.
TEST_F(GlBackendTest, TheSkyFillsWhatNothingCoversAndTheSeaStaysUnderAFloe) {
    GlBackend backend;
    ASSERT_TRUE(backend.Ok());
    core::Scene scene;
    AddCamera(scene, glm::vec3(0, 3, -8), glm::vec3(0, 0, 4));
    const std::vector<std::uint8_t> rgba = RenderOverAYellowSky(backend, scene, _frame);

    EXPECT_EQ(YellowLeft(rgba), "");
    ExpectColor(At(rgba, kW / 2, 0), glm::vec3(1, 0, 1), "the sky above everything");
    const glm::ivec2 tower = PixelOf(_frame, glm::vec3(3, 5, 12));
    ExpectColor(At(rgba, tower.x, tower.y), glm::vec3(0, 1, 0), "the tower in front of the sky");
    const glm::ivec2 floe = PixelOf(_frame, glm::vec3(0, 0.1f, 4));
    ExpectColor(At(rgba, floe.x, floe.y), glm::vec3(1, 0, 0), "the floe on the sea");
    const glm::ivec2 sea = PixelOf(_frame, glm::vec3(-3, 0, 10));
    const Pixel water = At(rgba, sea.x, sea.y);
    EXPECT_GT(water.b, water.r + 40) << "the sea beside the floe";
    EXPECT_LT(water.r, 200) << "the sea beside the floe";
}

// The sky is cut to the rows that the sea leaves: from every side, nothing of the last frame is
// left, wherever the sea's band lies on the screen.
TEST_F(GlBackendTest, TheSkyFillsWhatTheSeaLeavesFromEveryView) {
    struct View {
        const char* name;
        glm::vec3 position;
        glm::vec3 at;
        glm::vec3 up;
    };
    const View views[] = {
        {"ahead and down", {0, 3, -8}, {0, 0, 4}, {0, 1, 0}},
        {"rolled", {0, 3, -8}, {0, 0, 4}, {1, 1, 0}},
        {"upside down", {0, 3, -8}, {0, 0, 4}, {0, -1, 0}},
        {"straight down", {0, 30, 0}, {0, 0, 0}, {0, 0, 1}},
        {"high, past the sea's edge", {0, 80, -8}, {0, 0, 150}, {0, 1, 0}},
        {"up at the sky", {0, 3, -8}, {0, 12, 4}, {0, 1, 0}},
        {"from under the sea", {0, -2, -8}, {0, 1, 4}, {0, 1, 0}},
    };
    GlBackend backend;
    ASSERT_TRUE(backend.Ok());
    for (const View& view : views) {
        core::Scene scene;
        core::GameObject& camera = scene.CreateGameObject("camera");
        camera.GetTransform().SetPosition(view.position);
        camera.GetTransform().LookAt(view.at, view.up);
        camera.AddComponent<Camera>();
        EXPECT_EQ(YellowLeft(RenderOverAYellowSky(backend, scene, _frame)), "") << view.name;
    }
}

// A see-through sea is laid over the sky, and what lies under it stays hidden.
TEST_F(GlBackendTest, ASeeThroughSeaShowsTheSkyAndHidesWhatIsUnderIt) {
    GlBackend backend;
    ASSERT_TRUE(backend.Ok());
    core::Scene scene;
    AddCamera(scene, glm::vec3(0, 3, -8), glm::vec3(0, 0, 4));
    RenderSettings& settings = scene.CreateGameObject("settings").AddComponent<RenderSettings>();
    settings.waterColor.a = 0.5f;
    settings.skyTopColor = settings.skyHorizonColor = glm::vec3(1, 0, 1);
    MeshRenderer& sunk =
        AddMesh(scene, "box", glm::vec3(0, -1, 4), glm::vec3(2, 1, 2), glm::vec4(1, 0, 0, 1));
    sunk.SetUnlit(true);
    Render(backend, scene, _frame);
    const glm::ivec2 above = PixelOf(_frame, glm::vec3(0, 0, 4));
    const Pixel over = At(Render(backend, scene, _frame), above.x, above.y);
    sunk.SetEnabled(false);
    const Pixel without = At(Render(backend, scene, _frame), above.x, above.y);
    settings.skyTopColor = settings.skyHorizonColor = glm::vec3(1, 1, 0);
    const Pixel yellowSky = At(Render(backend, scene, _frame), above.x, above.y);

    EXPECT_NEAR(over.r, without.r, 1) << "the box under the sea shows";
    EXPECT_NEAR(over.g, without.g, 1) << "the box under the sea shows";
    EXPECT_NEAR(over.b, without.b, 1) << "the box under the sea shows";
    EXPECT_GT(yellowSky.g, without.g + 60) << "the sky does not show through the sea";
}

TEST_F(GlBackendTest, WithoutCameraOnlyClears) {
    GlBackend backend;
    ASSERT_TRUE(backend.Ok());
    core::Scene scene;
    AddMesh(scene, "box", glm::vec3(0), glm::vec3(1), glm::vec4(1, 0, 0, 1));
    const std::vector<std::uint8_t> rgba = Render(backend, scene, _frame);
    EXPECT_EQ(backend.DrawCalls(), 0);
    const FrameData defaults;
    for (int y = 0; y < kH; y += 37) {
        for (int x = 0; x < kW; x += 23) {
            ExpectColor(At(rgba, x, y), defaults.skyHorizonColor, "cleared");
        }
    }
}

TEST_F(GlBackendTest, LogsAShaderThatDoesNotCompile) {
    core::LogCapture log;
    const GlProgram program("broken", "void main() { gl_Position = nothing; }", "void main() {}",
                            false);
    EXPECT_FALSE(program.Ok());
    EXPECT_TRUE(log.Contains(core::LogLevel::Error, "vertex shader of \"broken\""));
    EXPECT_TRUE(log.Contains(core::LogLevel::Error, "nothing"));
}

TEST_F(GlBackendTest, PngWriterWritesAPngFile) {
    GlBackend backend;
    core::Scene scene;
    BuildIceField(scene);
    const std::vector<std::uint8_t> rgba = Render(backend, scene, _frame);
    floerunner::testing::TempDir dir;
    const std::filesystem::path file = dir.Path() / "frame.png";
    std::string error;
    ASSERT_TRUE(PngWriter::Write(file, rgba, kW, kH, &error)) << error;
    const std::string bytes = floerunner::testing::TempDir::Read(file);
    EXPECT_EQ(bytes.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));

    EXPECT_FALSE(PngWriter::Write(dir.Path() / "no" / "such" / "folder.png", rgba, kW, kH, &error));
    EXPECT_NE(error.find("folder.png"), std::string::npos) << error;
}

TEST_F(GlBackendTest, DrawsInterfaceQuadsOverTheSceneOneCallPerTextureRun) {
    GlBackend backend;
    ASSERT_TRUE(backend.Ok());
    // A 2x2 texture: top row green, bottom row blue.
    Texture texture("rows", 2, 2, {0, 255, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 0, 0, 255, 255});
    FrameData frame;
    frame.width = kW;
    frame.height = kH;
    frame.AddUiQuad(UiQuad{{0, 0}, {100, 100}, {0, 0}, {1, 1}, {1, 0, 0, 1}, nullptr});
    frame.AddUiQuad(UiQuad{{0, 100}, {50, 150}, {0, 0}, {1, 1}, {1, 1, 1, 0.5f}, nullptr});
    frame.AddUiQuad(UiQuad{{150, 200}, {250, 300}, {0, 0}, {1, 1}, {1, 1, 1, 1}, &texture});
    backend.Draw(frame);
    EXPECT_EQ(backend.DrawCalls(), 2);
    EXPECT_EQ(backend.DrawCalls(), frame.DrawCalls());
    std::vector<std::uint8_t> rgba;
    int width = 0;
    int height = 0;
    ASSERT_TRUE(backend.ReadPixels(rgba, width, height));
    // Rows read from the top: screen y (bottom-left origin) is kH - 1 - row.
    auto atScreen = [&](int x, int y) { return At(rgba, x, kH - 1 - y); };
    EXPECT_EQ(atScreen(50, 50).r, 255);
    EXPECT_EQ(atScreen(50, 50).g, 0);
    const Pixel half = atScreen(25, 125);  // half-transparent white over the sky colour
    EXPECT_GT(half.r, Byte(RenderSettings().skyHorizonColor.r));
    EXPECT_LT(half.r, 255);
    EXPECT_GT(atScreen(200, 290).g, 200);  // the texture's top row at the quad's top
    EXPECT_GT(atScreen(200, 210).b, 200);
}

TEST(GlBackendEsTest, CompilesAndDrawsForOpenGlEs) {
    std::string error;
    if (!SharedWindow(true, error)) {
        GTEST_SKIP() << "no GL ES context: " << error;
    }
    GlBackend backend(true);
    ASSERT_TRUE(backend.Ok());
    core::Scene scene;
    BuildIceField(scene);
    FrameData frame;
    const std::vector<std::uint8_t> rgba = Render(backend, scene, frame);
    EXPECT_EQ(backend.DrawCalls(), frame.DrawCalls());
    EXPECT_NE(At(rgba, kW / 2, kH / 2).r, At(rgba, 0, 0).r);
}

}  // namespace
}  // namespace engine::render
