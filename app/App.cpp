#include "app/App.h"

#include <atomic>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "engine/assets/AssetError.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/Instantiate.h"
#include "engine/assets/Resources.h"
#include "engine/assets/StateDump.h"
#include "engine/assets/Template.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RegisterPhysicsComponents.h"
#include "engine/platform/HeadlessInput.h"
#include "engine/platform/InputScriptError.h"
#include "engine/platform/StoredSettings.h"

namespace floerunner {

namespace fs = std::filesystem;
using engine::assets::ComponentRegistry;
using engine::assets::Resources;
using engine::assets::StateDump;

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
    using namespace engine;
    physics::RegisterPhysicsComponents();
    Resources::SetRoots(BuiltInAssets(), _options.assetsOverlay);

    if (_options.seed) {
        core::Random::Seed(*_options.seed);
    } else {
        core::Random::SeedRandomly();
    }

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
    platform::StoredSettings settings(dataDir / "settings.json");

    std::ofstream trace;
    if (!_options.trace.empty()) {
        trace.open(_options.trace);
        if (!trace) {
            return Fail("cannot write the trace file " + _options.trace);
        }
    }

    const assets::Template* mainScene = nullptr;
    try {
        mainScene = &Resources::LoadTemplate("scenes/Main");
    } catch (const assets::AssetError& e) {
        return Fail(e.what());
    }

    if (!_options.headless) {
        core::Log::Warning("there is no window yet: running headless");
    }

    // Declared before the scene: colliders leave the world when the scene frees them.
    physics::PhysicsWorld physicsWorld;
    physics::PhysicsWorld::SetCurrent(&physicsWorld);
    core::Scene scene;
    core::FrameLoop loop(scene);
    platform::HeadlessInput input(std::move(script));
    loop.AddSystem(input);
    loop.AddSystem(physicsWorld);
    assets::InstantiateAll(scene, *mainScene);

    std::signal(SIGINT, RequestQuit);
    std::signal(SIGTERM, RequestQuit);
    const ComponentRegistry& registry = ComponentRegistry::Global();
    double elapsed = 0.0;
    while ((_options.frames == 0 || loop.FrameCount() < _options.frames) && !g_quitRequested) {
        loop.RunFrame(_options.dt);
        elapsed += core::Time::DeltaTime();
        if (trace.is_open() && loop.FrameCount() % _options.traceEvery == 0) {
            trace << StateDump::Capture(scene, loop.FrameCount(), float(elapsed), registry).dump()
                  << '\n';
        }
    }

    scene.SendApplicationQuit();
    settings.Flush();

    if (trace.is_open() && !trace.flush()) {
        return Fail("cannot write the trace file " + _options.trace);
    }
    if (!_options.dumpState.empty()) {
        std::ofstream dump(_options.dumpState);
        dump << StateDump::Capture(scene, loop.FrameCount(), float(elapsed), registry).dump(2)
             << '\n';
        if (!dump.flush()) {
            return Fail("cannot write the state dump " + _options.dumpState);
        }
    }
    return 0;
}

}  // namespace floerunner
