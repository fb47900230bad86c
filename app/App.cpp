#include "app/App.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>

#include "engine/assets/AssetError.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/Instantiate.h"
#include "engine/assets/Resources.h"
#include "engine/assets/StateDump.h"
#include "engine/assets/Template.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/FrameSystem.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/platform/AppEvents.h"
#include "engine/platform/HeadlessInput.h"
#include "engine/platform/InputScriptError.h"
#include "engine/platform/SdlWindow.h"
#include "engine/platform/StoredSettings.h"
#include "engine/render/GlBackend.h"
#include "engine/render/PngWriter.h"
#include "engine/render/RenderSystem.h"
#include "engine/run/RunContext.h"
#include "game/GameRun.h"

namespace floerunner {

namespace fs = std::filesystem;
using namespace engine;
using assets::ComponentRegistry;
using assets::Resources;
using assets::StateDump;

namespace {

std::atomic<bool> g_quitRequested{false};

extern "C" void RequestQuit(int) {
    g_quitRequested = true;
}

// Built-in assets: beside the program when installed, else the source tree it was built from.
fs::path BuiltInAssets() {
    std::error_code ec;
    const fs::path beside = fs::read_symlink("/proc/self/exe", ec).parent_path() / "assets";
    if (!ec && fs::is_directory(beside / "scenes")) {
        return beside;
    }
    return FLOERUNNER_SOURCE_ASSETS;
}

}  // namespace

App::App(Options options) : _options(std::move(options)) {}

int App::Fail(const std::string& message) const {
    std::fprintf(stderr, "floerunner: %s\n", message.c_str());
    return 2;
}

int App::Run() {
    platform::InputScript script;
    if (!_options.input.empty()) {
        try {
            script = platform::InputScript::Load(_options.input);
        } catch (const platform::InputScriptError& e) {
            return Fail(e.what());
        }
    }

    const fs::path dataDir = _options.dataDir.empty()
                                 ? platform::StoredSettings::DefaultDataFolder()
                                 : fs::path(_options.dataDir);
    std::error_code ec;
    fs::create_directories(dataDir, ec);
    if (ec) {
        return Fail("cannot make the data folder " + dataDir.string() + ": " + ec.message());
    }

    std::ofstream trace;
    if (!_options.trace.empty()) {
        trace.open(_options.trace);
        if (!trace) {
            return Fail("cannot write the trace file " + _options.trace);
        }
    }
    std::ofstream recording;
    if (!_options.record.empty()) {
        recording.open(_options.record);
        if (!recording) {
            return Fail("cannot write the recording " + _options.record);
        }
        recording << "# input of a live run; play it back with --input\n";
    }

    // The window and its drawing outlive the run: the scene is drawn and freed while they exist.
    std::unique_ptr<platform::SdlWindow> window;
    std::unique_ptr<render::GlBackend> gl;
    platform::HeadlessInput input(std::move(script));
    run::RunContext::Setup setup;
    setup.dataDir = dataDir;
    setup.builtInAssets = BuiltInAssets();
    setup.assetsOverlay = _options.assetsOverlay;
    setup.seed = _options.seed;
    setup.screenWidth = _options.width;
    setup.screenHeight = _options.height;
    setup.silent = _options.headless;
    run::RunContext run(setup);
    FloeRunner::GameRun::Begin(run);

    const assets::Template* mainScene = nullptr;
    try {
        mainScene = &Resources::LoadTemplate("scenes/Main");
    } catch (const assets::AssetError& e) {
        return Fail(e.what());
    }

    // A headless run draws nothing, unless it must keep a screenshot: then it draws offscreen.
    if (!_options.headless || !_options.screenshot.empty()) {
        platform::SdlWindow::Settings ws;
        ws.width = _options.width;
        ws.height = _options.height;
        ws.offscreen = _options.headless;
        ws.liveInput = _options.input.empty();
        // A fixed frame time means simulated time: such a run goes as fast as it can.
        ws.paced = !_options.headless && !_options.dt;
        std::string error;
        window = platform::SdlWindow::Open(ws, error);
        if (!window) {
            return Fail(error + (_options.headless ? "" : "; use --headless to run without one"));
        }
        gl = std::make_unique<render::GlBackend>(window->IsGles());
        if (!gl->Ok()) {
            return Fail("cannot draw: the OpenGL shaders did not build (see the log above)");
        }
        window->SetAppEvents(&run.AppEvents());
        if (recording.is_open()) {
            window->SetRecording(&recording);
        }
    }
    std::vector<core::FrameSystem*> inputs;
    if (window) {
        inputs.push_back(window.get());
    }
    if (!window || !_options.input.empty()) {
        inputs.push_back(&input);
    }
    run.AddFrameSystems(inputs, gl.get());
    core::Scene& scene = run.Scene();
    core::FrameLoop& loop = run.Loop();
    assets::InstantiateAll(scene, *mainScene);

    std::signal(SIGINT, RequestQuit);
    std::signal(SIGTERM, RequestQuit);
    const ComponentRegistry& registry = ComponentRegistry::Global();
    // A window runs on the clock unless a fixed frame time was asked for.
    const bool onTheClock = window && !_options.headless && !_options.dt;
    const float fixedDt = _options.dt.value_or(1.0f / 60.0f);
    auto last = std::chrono::steady_clock::now();
    double elapsed = 0.0;
    bool done = false;
    while (!done) {
        float dt = fixedDt;
        if (onTheClock) {
            const auto now = std::chrono::steady_clock::now();
            dt =
                loop.FrameCount() == 0 ? fixedDt : std::chrono::duration<float>(now - last).count();
            last = now;
        }
        // Headless, only the screenshot's frame is gathered and drawn.
        const bool draw = !_options.headless ||
                          (!_options.screenshot.empty() &&
                           (_options.frames == 0 || loop.FrameCount() + 1 == _options.frames));
        run.Drawing().SetDrawing(draw);
        loop.RunFrame(dt);
        elapsed += core::Time::DeltaTime();
        done = (_options.frames > 0 && loop.FrameCount() >= _options.frames) || g_quitRequested ||
               (window && window->QuitRequested());
        if (trace.is_open() && loop.FrameCount() % _options.traceEvery == 0) {
            trace << StateDump::Capture(scene, loop.FrameCount(), float(elapsed), registry).dump()
                  << '\n';
        }
        if (done && !_options.screenshot.empty()) {
            if (const int code = SaveScreenshot(*gl)) {
                return code;
            }
        }
        if (window && draw) {
            window->Present();
        }
    }

    const bool saved = run.AppEvents().Quit();

    if (trace.is_open() && !trace.flush()) {
        return Fail("cannot write the trace file " + _options.trace);
    }
    if (recording.is_open() && !recording.flush()) {
        return Fail("cannot write the recording " + _options.record);
    }
    if (!_options.dumpState.empty()) {
        std::ofstream dump(_options.dumpState);
        dump << StateDump::Capture(scene, loop.FrameCount(), float(elapsed), registry).dump(2)
             << '\n';
        if (!dump.flush()) {
            return Fail("cannot write the state dump " + _options.dumpState);
        }
    }
    if (!saved) {
        // The reason is in the log; the exit code tells a script that progress was lost.
        std::fprintf(stderr, "floerunner: could not save the stored settings to %s\n",
                     run.Settings().File().string().c_str());
        return 1;
    }
    return 0;
}

int App::SaveScreenshot(render::RenderBackend& backend) const {
    std::vector<std::uint8_t> rgba;
    int width = 0;
    int height = 0;
    if (!backend.ReadPixels(rgba, width, height)) {
        return Fail("cannot read the frame for the screenshot");
    }
    std::string error;
    if (!render::PngWriter::Write(_options.screenshot, rgba, width, height, &error)) {
        return Fail(error);
    }
    return 0;
}

}  // namespace floerunner
