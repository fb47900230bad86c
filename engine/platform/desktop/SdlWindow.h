#pragma once

#include <memory>
#include <string>

#include "engine/platform/Window.h"

struct SDL_Window;

namespace engine::platform {

/// The desktop's window with its OpenGL context, on SDL2: pointer, touch and keys, resizing,
/// focus, minimising and quitting.
class SdlWindow final : public Window {
public:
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
    void MakeCurrent() override;
    /// Shows the frame just drawn; with vsync the swap waits for the display's refresh. On SDL's
    /// offscreen driver it waits until the frame is finished, so that software GL does not pile
    /// frames up and then take them all at once.
    void Present() override;

    bool QuitRequested() const override { return _quitRequested; }
    bool IsGles() const override { return _gles; }
    bool HasVsync() const override { return _vsync; }

private:
    explicit SdlWindow(bool liveInput) : Window(liveInput) {}
    void UpdateScreenSize();

    SDL_Window* _window = nullptr;
    void* _context = nullptr;
    bool _quitRequested = false;
    bool _gles = false;
    bool _vsync = false;
    // glFinish on the offscreen driver, where nothing else ends a frame; null elsewhere.
    void (*_finish)() = nullptr;
};

}  // namespace engine::platform
