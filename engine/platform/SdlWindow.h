#pragma once

#include <iosfwd>
#include <memory>
#include <string>

#include "engine/platform/InputSource.h"

struct SDL_Window;

namespace engine::platform {

class AppEvents;
struct InputEvent;

/// The game's window with its OpenGL context, on SDL2. As an input source it reads the
/// platform's events at the start of every frame (pointer, touch, keys, resizing, quit); the
/// run shows each finished frame with Present.
class SdlWindow final : public InputSource {
public:
    struct Settings {
        int width = 540;
        int height = 960;
        std::string title = "FloeRunner";
        /// No visible window: SDL's offscreen driver on the system's (software) GL.
        bool offscreen = false;
        /// Feed pointer, touch and keys into Input (off when an input script plays instead).
        bool liveInput = true;
        /// Ask for OpenGL ES 3.0 only (the phone's kind of GL) rather than OpenGL 3.3 first.
        bool gles = false;
        /// Ask for each frame to be shown at the display's refresh (the swap waits for it). Off
        /// for a run on a fixed frame time, which goes as fast as it can.
        bool vsync = true;
    };

    /// Opens the window and makes its GL context current (OpenGL 3.3 core, else OpenGL ES 3.0);
    /// null with the reason in `error` when there is no display or no GL. SDL's offscreen driver
    /// counts as a display only when asked for (`offscreen`, or SDL_VIDEODRIVER=offscreen).
    static std::unique_ptr<SdlWindow> Open(const Settings& settings, std::string& error);
    ~SdlWindow() override;
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    /// Reads this frame's events: pointer, touch and keys into `state` (with live input), the
    /// drawable size into Screen, and focus, pause (minimised or sent to the background) and
    /// resume to the app events given with SetAppEvents.
    void Feed(int frame, InputState& state) override;
    /// Where focus and pause changes go (not owned; null: nowhere).
    void SetAppEvents(AppEvents* events) { _appEvents = events; }
    /// Writes every live input event in the input-script format, one line each, the focus and
    /// pause changes among them (not owned; null: no recording).
    void SetRecording(std::ostream* out) { _recording = out; }
    /// Makes this window's GL context the current one.
    void MakeCurrent();
    /// Shows the frame just drawn; with vsync the swap waits for the display's refresh. On SDL's
    /// offscreen driver it waits until the frame is finished, so that software GL does not pile
    /// frames up and then take them all at once.
    void Present();

    /// The user closed the window (or the system asked the app to quit).
    bool QuitRequested() const { return _quitRequested; }
    /// The context is OpenGL ES rather than desktop OpenGL.
    bool IsGles() const { return _gles; }
    /// Whether showing a frame waits for the display's refresh.
    bool HasVsync() const { return _vsync; }

private:
    SdlWindow() = default;
    void UpdateScreenSize();
    void Apply(const InputEvent& event, InputState& state);
    void Record(const InputEvent& event);

    SDL_Window* _window = nullptr;
    void* _context = nullptr;
    bool _liveInput = true;
    AppEvents* _appEvents = nullptr;
    std::ostream* _recording = nullptr;
    bool _quitRequested = false;
    bool _gles = false;
    bool _vsync = false;
    // glFinish on the offscreen driver, where nothing else ends a frame; null elsewhere.
    void (*_finish)() = nullptr;
};

}  // namespace engine::platform
