#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <vector>

#include "engine/core/FrameLoop.h"
#include "engine/core/FrameSystem.h"
#include "engine/core/Scene.h"
#include "engine/platform/Input.h"
#include "engine/platform/InputEvent.h"
#include "engine/run/RunContext.h"
#include "game/GameRun.h"
#include "tests/support/TempDir.h"

namespace floerunner::testing {

/// A run of the game for one test, as the app makes it: the run context (an empty scene; the
/// frame loop with the input, interface, silent sound, physics, tween and drawing systems; a
/// fixed seed) with the game's part begun, in folders of its own: the stored settings and the
/// haptics log in `data`, templates in `overlay` over the built-in assets. Frame steps one frame
/// of a fixed frame time. The fixture tears the whole run down, so no test resets globals.
class GameTest : public ::testing::Test, private engine::core::FrameSystem {
protected:
    /// How the run is set up.
    struct Options {
        /// Frame time of Frame, in seconds.
        float frameTime = 1.0f / 60.0f;
        /// The repository's assets as the built-in root; otherwise an empty folder, so that
        /// only the overlay's templates exist.
        bool shippedAssets = false;
    };

    /// The seed of every run.
    static constexpr std::uint32_t kSeed = 1;
    /// The repository's assets folder.
    static std::filesystem::path ShippedAssets() {
        return std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "assets";
    }

    GameTest() : GameTest(Options{}) {}
    explicit GameTest(Options options)
        : frameTime(options.frameTime),
          run(SetupFor(options)),
          scene(run.Scene()),
          loop(run.Loop()) {
        FloeRunner::GameRun::Begin(run);
        run.AddFrameSystems({this});
    }

    /// Runs one frame of `frameTime`.
    void Frame() { loop.RunFrame(frameTime); }
    /// A pointer event at (x, y) in pixels from the top-left, seen by the next frame.
    void Press(engine::platform::InputEvent::Kind kind, float x, float y) {
        _pending.push_back({0, kind, x, y, {}});
    }

    const float frameTime;
    TempDir data;
    TempDir overlay;

private:
    // Before the run, which is set up with it.
    TempDir _emptyAssets;

protected:
    engine::run::RunContext run;
    engine::core::Scene& scene;
    engine::core::FrameLoop& loop;

private:
    engine::run::RunContext::Setup SetupFor(const Options& options) const {
        engine::run::RunContext::Setup setup;
        setup.dataDir = data.Path();
        setup.builtInAssets = options.shippedAssets ? ShippedAssets() : _emptyAssets.Path();
        setup.assetsOverlay = overlay.Path();
        setup.seed = kSeed;
        return setup;
    }

    // The run's input stage: the pressed events, as a script would give them.
    void BeginFrame(int frame) override {
        engine::platform::InputState& state = engine::platform::Input::State();
        state.BeginFrame();
        for (engine::platform::InputEvent& event : _pending) {
            event.frame = frame;
            state.Apply(event);
        }
        _pending.clear();
    }

    std::vector<engine::platform::InputEvent> _pending;
};

}  // namespace floerunner::testing
