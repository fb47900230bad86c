#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>

#include "engine/core/FrameLoop.h"
#include "engine/core/Scene.h"
#include "engine/platform/InputEvent.h"
#include "engine/run/RunContext.h"
#include "game/GameSession.h"
#include "tests/support/TempDir.h"

namespace floerunner::testing {

/// A game session for one test, headless with an empty scene and a fixed seed, in folders of
/// its own: the stored settings and the haptics log in `data`, templates in `overlay` over the
/// built-in assets. Frame steps one frame of a fixed frame time; Press moves the session's
/// programmatic pointer. The fixture closes the whole run, so no test resets globals.
class GameTest : public ::testing::Test {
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
          session(SessionOptions(options)),
          run(session.Run()),
          scene(session.Scene()),
          loop(session.Loop()) {}

    /// Runs one frame of `frameTime`.
    void Frame() { session.Step(frameTime); }
    /// A pointer event at (x, y) in pixels from the top-left, seen by the next frame.
    void Press(engine::platform::InputEvent::Kind kind, float x, float y) {
        using Kind = engine::platform::InputEvent::Kind;
        engine::platform::PointerInput& pointer = session.Pointer();
        switch (kind) {
            case Kind::Down:
                pointer.Down(x, y);
                break;
            case Kind::Move:
                pointer.Move(x, y);
                break;
            case Kind::Up:
                pointer.Up(x, y);
                break;
            default:  // keys and the app's own events are no pointer's
                break;
        }
    }

    const float frameTime;
    TempDir data;
    TempDir overlay;

private:
    // Before the session, which is set up with it.
    TempDir _emptyAssets;

    FloeRunner::GameSession::Options SessionOptions(const Options& options) const {
        FloeRunner::GameSession::Options o;
        o.dataDir = data.Path();
        o.builtInAssets = options.shippedAssets ? ShippedAssets() : _emptyAssets.Path();
        o.assetsOverlay = overlay.Path();
        o.seed = kSeed;
        o.scene.clear();
        return o;
    }

protected:
    FloeRunner::GameSession session;
    engine::run::RunContext& run;
    engine::core::Scene& scene;
    engine::core::FrameLoop& loop;
};

}  // namespace floerunner::testing
