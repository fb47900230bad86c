#pragma once

#include <iosfwd>
#include <memory>
#include <string>

#include "engine/platform/InputEvent.h"
#include "engine/platform/InputSource.h"

namespace engine::platform {

class AppEvents;
class InputState;

/// The game's window with its GL context: a desktop window on SDL2, or the page's canvas in the
/// browser build. As an input source it reads the platform's events at the start of every frame
/// (pointer, touch, keys, resizing, quit); the run shows each finished frame with Present.
class Window : public InputSource {
public:
    struct Settings {
        int width = 540;
        int height = 960;
        std::string title = "FloeRunner";
        /// No visible window: SDL's offscreen driver on the system's (software) GL. The browser
        /// has no such thing.
        bool offscreen = false;
        /// Feed pointer, touch and keys into Input (off when an input script plays instead).
        bool liveInput = true;
        /// Ask for OpenGL ES 3.0 only (the phone's kind of GL) rather than OpenGL 3.3 first.
        bool gles = false;
        /// Ask for each frame to be shown at the display's refresh (the swap waits for it). Off
        /// for a run on a fixed frame time, which goes as fast as it can.
        bool vsync = true;
    };

    /// Opens this build's kind of window and makes its GL context current; null with the
    /// reason in `error` when there is no display or no GL.
    static std::unique_ptr<Window> Open(const Settings& settings, std::string& error);

    /// Where focus and pause changes go (not owned; null: nowhere).
    void SetAppEvents(AppEvents* events) { _appEvents = events; }
    /// Writes every live input event in the input-script format, one line each, the focus and
    /// pause changes among them (not owned; null: no recording).
    void SetRecording(std::ostream* out) { _recording = out; }

    /// Makes this window's GL context the current one.
    virtual void MakeCurrent() = 0;
    /// Shows the frame just drawn (on the desktop, the swap; the browser shows it itself when
    /// its frame callback returns).
    virtual void Present() = 0;
    /// The user closed the window (or the system asked the app to quit).
    virtual bool QuitRequested() const = 0;
    /// The context is OpenGL ES (or WebGL 2) rather than desktop OpenGL.
    virtual bool IsGles() const = 0;
    /// Whether showing a frame waits for the display's refresh.
    virtual bool HasVsync() const = 0;

protected:
    explicit Window(bool liveInput) : _liveInput(liveInput) {}

    /// A pointer or key event of the devices: into `state` and the recording, with live input.
    void Apply(const InputEvent& event, InputState& state);
    /// One of the app's own events (focus, pause): recorded with live input, then reported to
    /// the app events.
    void Report(int frame, InputEvent::Kind kind);

private:
    bool _liveInput;
    AppEvents* _appEvents = nullptr;
    std::ostream* _recording = nullptr;
};

}  // namespace engine::platform
