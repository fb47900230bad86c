#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <epoxy/gl.h>

#include "bench/ScratchFolder.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/platform/desktop/SdlWindow.h"
#include "engine/render/Camera.h"
#include "engine/render/GlBackend.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/NullBackend.h"
#include "engine/render/RenderList.h"
#include "engine/render/RenderSystem.h"
#include "engine/run/RunContext.h"
#include "game/GameSession.h"
#include "game/SessionError.h"
#include "tests/support/AllocationCounter.h"

namespace {

using namespace engine;

constexpr int kWidth = 540;
constexpr int kHeight = 960;

// A camera over a track of 300 ice plates in 50 rows, 250 penguins on board 50 ships and 400
// small flying pieces in 8 flurries, all under one track object as in a level (meshes two and
// three levels down); `full` false leaves only the camera and the light (sky and water are still
// drawn). Returns the track.
core::Transform& BuildTrack(core::Scene& scene, bool full) {
    core::GameObject& camera = scene.CreateGameObject("camera");
    camera.GetTransform().SetPosition({0, 7, -9});
    camera.GetTransform().SetEulerAngles({28, 0, 0});
    camera.AddComponent<render::Camera>();
    scene.CreateGameObject("light").AddComponent<render::Light>();
    core::Transform& track = scene.CreateGameObject("track").GetTransform();
    if (!full) {
        return track;
    }
    core::Random::Seed(7);
    auto group = [&](const char* name, glm::vec3 position) -> core::Transform& {
        core::Transform& t = scene.CreateGameObject(name, &track).GetTransform();
        t.SetPosition(position);
        return t;
    };
    auto add = [&](const char* mesh, core::Transform& parent, glm::vec3 position, float scale,
                   glm::vec4 color) {
        core::GameObject& o = scene.CreateGameObject(mesh, &parent);
        o.GetTransform().SetPosition(position);
        o.GetTransform().SetLocalScale(glm::vec3(scale));
        o.GetTransform().SetEulerAngles({0, core::Random::Range(0.0f, 360.0f), 0});
        auto& r = o.AddComponent<render::MeshRenderer>();
        r.SetMesh(mesh);
        r.SetColor(color);
    };
    for (int row = 0; row < 50; ++row) {
        core::Transform& r = group("row", {0, 0, 4.0f + float(row) * 0.65f});
        for (int i = 0; i < 6; ++i) {
            add("plate", r, {float(i) * 0.75f - 1.9f, 0, 4.0f + float(row) * 0.65f}, 1.5f,
                {0.9f, 0.95f, 1, 1});
        }
    }
    for (int ship = 0; ship < 50; ++ship) {
        core::Transform& s = group("ship", {0, 0.3f, 0});
        for (int i = 0; i < 5; ++i) {
            add("penguin", s,
                {core::Random::Range(-0.4f, 0.4f), 0.3f, core::Random::Range(-0.9f, 0.9f)}, 1.0f,
                {0.1f, 0.1f, 0.12f, 1});
        }
    }
    for (int flurry = 0; flurry < 8; ++flurry) {
        core::Transform& f = group("flurry", {0, 1, 16});
        for (int i = 0; i < 50; ++i) {
            add("box", f,
                {core::Random::Range(-3.0f, 3.0f), core::Random::Range(0.0f, 2.0f),
                 core::Random::Range(3.0f, 30.0f)},
                0.15f, {0.8f, 0.9f, 1, 1});
        }
    }
    return track;
}

// Gathering the full track into a frame: the draw calls it costs and that it allocates nothing.
// Arg 0: nothing moves between frames; arg 1: the whole track moves every frame.
void BM_RenderListBuild(benchmark::State& state) {
    core::Scene scene;
    core::Transform& track = BuildTrack(scene, true);
    const bool moving = state.range(0) != 0;
    render::RenderList list;
    render::FrameData frame;
    render::NullBackend backend;
    list.Build(scene, kWidth, kHeight, 0.0f, frame);
    floerunner::testing::AllocationCounter allocations;
    float z = 0.0f;
    for (auto _ : state) {
        if (moving) {
            z -= 0.01f;
            track.SetLocalPosition({0, 0, z});
        }
        list.Build(scene, kWidth, kHeight, 0.0f, frame);
        backend.Draw(frame);
    }
    state.counters["draw_calls"] = backend.DrawCalls();
    state.counters["instances"] = static_cast<double>(frame.instances.size());
    state.counters["allocs_per_frame"] = benchmark::Counter(
        static_cast<double>(allocations.Count()), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_RenderListBuild)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

platform::SdlWindow* OffscreenWindow() {
    static platform::SdlWindow* window = [] {
        platform::SdlWindow::Settings settings;
        settings.width = kWidth;
        settings.height = kHeight;
        settings.offscreen = true;
        settings.liveInput = false;
        std::string error;
        return platform::SdlWindow::Open(settings, error).release();  // kept to the end
    }();
    return window;
}

// A whole frame drawn by OpenGL (software GL on machines without a GPU), finished before the
// clock stops; arg 0 is the empty track, arg 1 the full one.
void BM_GlFrame(benchmark::State& state) {
    platform::SdlWindow* window = OffscreenWindow();
    if (!window) {
        state.SkipWithError("no offscreen GL context");
        return;
    }
    window->MakeCurrent();
    render::GlBackend backend(window->IsGles());
    core::Scene scene;
    BuildTrack(scene, state.range(0) != 0);
    render::RenderList list;
    render::FrameData frame;
    for (auto _ : state) {
        list.Build(scene, kWidth, kHeight, 0.0f, frame);
        backend.Draw(frame);
        glFinish();
    }
    state.counters["draw_calls"] = backend.DrawCalls();
}
BENCHMARK(BM_GlFrame)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

// The shipped second level as the game draws it 15 s into a run (ice rows, the slab, icebergs,
// a gate, the ship and its crowd, the interface): the session sails there from its start tap
// without drawing, then that frame is drawn again and again, each finished before the clock stops.
void BM_LevelFrame(benchmark::State& state) {
    constexpr int kFrames = 900;
    constexpr float kFrameTime = 1.0f / 60.0f;
    floerunner::bench::ScratchFolder data("level-frame-bench");
    std::ofstream(data.Path() / "settings.json") << R"({"Level": 1})";
    FloeRunner::GameSession::Options options;
    options.dataDir = data.Path();
    options.builtInAssets = std::filesystem::path(__FILE__).parent_path().parent_path() / "assets";
    options.seed = 1;
    options.display = FloeRunner::GameSession::Display::Offscreen;
    std::unique_ptr<FloeRunner::GameSession> session;
    try {
        session = std::make_unique<FloeRunner::GameSession>(options);
    } catch (const FloeRunner::SessionError& e) {
        state.SkipWithError(e.what());
        return;
    }
    // The tap that starts the run, seen by frames 1 and 2.
    session->Step(kFrameTime);
    session->Pointer().Down(270, 600);
    session->Step(kFrameTime);
    session->Pointer().Up(270, 600);
    while (session->Frame() < kFrames) {
        session->Step(kFrameTime);
    }
    render::RenderSystem& drawing = session->Run().Drawing();
    drawing.SetDrawing(true);
    for (auto _ : state) {
        drawing.Render();
        glFinish();
    }
    state.counters["draw_calls"] = drawing.Backend().DrawCalls();
    state.counters["instances"] = static_cast<double>(drawing.LastFrame().instances.size());
}
BENCHMARK(BM_LevelFrame)->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly(true);

}  // namespace
