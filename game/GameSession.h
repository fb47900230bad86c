#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/platform/HeadlessInput.h"
#include "engine/platform/InputStage.h"
#include "engine/platform/PointerInput.h"

namespace engine::core {
class FrameLoop;
class Scene;
}  // namespace engine::core
namespace engine::platform {
class Window;
}
namespace engine::render {
class GlBackend;
}
namespace engine::run {
class RunContext;
}

namespace FloeRunner {

/// One run of the game, opened from plain options and driven from outside one frame at a time:
/// by the desktop loop, a browser's frame callback, a test, a benchmark or a bot. It owns the
/// run (scene, frame loop, subsystems, the game's part), the window or offscreen drawing when
/// asked, and the input: live devices, an input script and a programmatic pointer all feed the
/// same input state, so the game cannot tell them apart. A step never waits: pacing is the
/// caller's (the swap of a window with vsync aside, which the display paces).
///
///     FloeRunner::GameSession session(options);      // the main scene loaded, frame 0 next
///     session.Pointer().Down(270, 600);              // seen by the next frame
///     session.Step(1.0f / 60);
///     session.RunUntil([&] { return done(); }, 600);
///     const bool saved = session.Close();            // quit hooks, progress written
class GameSession {
public:
    /// Where frames are drawn.
    enum class Display {
        /// Nowhere: no window, no GL, the silent sound device.
        Headless,
        /// Into an invisible window on software GL, only the frames kept for a screenshot
        /// (KeepNextFrame); the silent sound device.
        Offscreen,
        /// A visible window, every frame, with sound and live input.
        Window,
    };

    /// A drawn frame: RGBA bytes, rows from the top of the screen.
    struct Picture {
        std::vector<std::uint8_t> rgba;
        int width = 0;
        int height = 0;
    };

    struct Options {
        /// Folder of the stored settings and the logs; made when missing. Empty: the user's
        /// data folder.
        std::filesystem::path dataDir;
        /// The built-in resource root.
        std::filesystem::path builtInAssets = "assets";
        /// A resource root searched first; empty for none.
        std::filesystem::path assetsOverlay;
        /// The random numbers' seed; none seeds them from the system.
        std::optional<std::uint32_t> seed;
        /// Screen (window) size in pixels.
        int width = 540;
        int height = 960;
        Display display = Display::Headless;
        /// An offscreen session draws every frame, as a window does (to measure drawing).
        bool drawEveryFrame = false;
        /// A window shows each frame at the display's refresh where the display can.
        bool vsync = true;
        /// The scene loaded when the session opens ("scenes/Main"); empty for an empty scene.
        std::string scene = "scenes/Main";
        /// An input script to play; a window then takes no live input. Empty for none.
        std::filesystem::path inputScript;
        /// Where a window's live input is written as an input script; empty for nowhere.
        std::filesystem::path record;
        /// Where the state is written as one JSON line every `traceEvery` frames; empty for
        /// nowhere.
        std::filesystem::path trace;
        int traceEvery = 1;
        /// The level the run starts at, stored as the player's progress (as if the levels before
        /// it were won); none keeps the stored progress.
        std::optional<int> level;
        /// The stand-ins of the outside services write what they are sent to JSON lines files
        /// in the data folder; false keeps it in memory only (their files are for tests and
        /// reviews, and writing them is no part of the game's frame on a phone).
        bool serviceLogs = true;
    };

    /// Opens the run as `options` say and loads its scene. Throws SessionError naming the file
    /// or the argument that is wrong (a bad script or scene, a file that cannot be written, no
    /// display for a window).
    explicit GameSession(const Options& options);
    /// Closes the run (Close, when it was not called; a failure then is only logged).
    ~GameSession();
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    /// Runs one frame of `dt` seconds (the engine caps it at a third of a second): input, game,
    /// physics, drawing when this frame is drawn, the trace line when one is due.
    void Step(float dt);
    /// Steps frames of `dt` until `done` holds after a frame, `maxFrames` frames have run or the
    /// window was closed; true when `done` held.
    bool RunUntil(const std::function<bool()>& done, int maxFrames, float dt = 1.0f / 60.0f);
    /// The next Step draws its frame (an offscreen session draws only such frames; a window
    /// draws every frame) and keeps its picture for SaveScreenshot.
    void KeepNextFrame() { _keepNext = true; }

    /// The programmatic pointer: what it is told reaches the next frame as a finger's would.
    engine::platform::PointerInput& Pointer() { return _pointer; }
    /// The state of every object, {"frame", "time", "objects"} (docs/state-dump.md).
    nlohmann::json StateDump() const;
    /// The last frame kept with KeepNextFrame; empty when none was.
    const Picture& KeptFrame() const { return _kept; }
    /// Writes the last kept frame as a PNG. Throws SessionError when no frame was kept (none
    /// asked for, or a headless session, which draws nothing) or the file cannot be written.
    void SaveScreenshot(const std::filesystem::path& file) const;

    /// Ends the run the normal way: the quit hooks run and the stored settings are written.
    /// False when they could not be (the reason is logged); the scene stays for a last look.
    /// Throws SessionError when the trace or the recording could not be written.
    bool Close();

    /// Frames stepped so far.
    int Frame() const;
    /// Game seconds stepped so far.
    double Time() const { return _time; }
    /// The user closed the window (or the system asked the app to quit).
    bool QuitRequested() const;
    /// A window whose swap waits for the display's refresh.
    bool HasVsync() const;
    /// Draw calls of the last frame drawn; 0 before one was, and for a headless session.
    int DrawCalls() const;
    /// The file the stored settings are written to.
    const std::filesystem::path& SettingsFile() const;

    engine::run::RunContext& Run() const { return *_run; }
    engine::core::Scene& Scene() const;
    engine::core::FrameLoop& Loop() const;

private:
    void OpenFile(std::ofstream& file, const std::filesystem::path& path, const char* what);
    void OpenDrawing(const Options& options);

    Options _options;
    std::ofstream _trace;
    std::ofstream _recording;
    engine::platform::HeadlessInput _script;
    engine::platform::PointerInput _pointer;
    engine::platform::InputStage _input;
    // The window and its drawing outlive the run: the scene is drawn and freed while they exist.
    std::unique_ptr<engine::platform::Window> _window;
    std::unique_ptr<engine::render::GlBackend> _gl;
    std::unique_ptr<engine::run::RunContext> _run;
    double _time = 0.0;
    bool _keepNext = false;
    // Read before the swap, after which the frame is gone.
    Picture _kept;
    bool _closed = false;
};

}  // namespace FloeRunner
