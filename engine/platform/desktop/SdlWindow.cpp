/*
 * Opens the desktop window with its GL context and turns SDL's events into the engine's input.
 * Opening starts SDL's video, tries a desktop GL context and then an ES one, and hands both
 * handles to the object, whose destructor frees them. Each frame, Feed drains SDL's queue: pointer
 * and key events go through Apply, focus and pause changes through Report, and size changes
 * straight to Screen. Present then shows what was drawn. Pointer positions are scaled by the size
 * held in Screen, so that size has to be set before events are read.
 */
#include "engine/platform/desktop/SdlWindow.h"

#include <SDL2/SDL.h>

#if defined(__linux__)
#include <dlfcn.h>
#include <link.h>

#include <cstring>
#endif

#include "engine/platform/InputEvent.h"
#include "engine/platform/Screen.h"

namespace engine::platform {

namespace {

// Tries one kind of context; true when the window and its context exist.
bool TryContext(SDL_Window*& window, SDL_GLContext& context, const SdlWindow::Settings& s,
                bool gles) {
    // Attributes belong to SDL as a whole, not to one window, and must be set before the window is
    // created. The reset gives both tries the same starting point.
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                        gles ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    // The version asked for is 3.0 for ES and 3.3 for desktop GL.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, gles ? 0 : 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    // With high density allowed, the drawable can have more pixels than the window has units,
    // which is why Feed scales mouse positions.
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (s.offscreen) {
        flags |= SDL_WINDOW_HIDDEN;
    }
    window = SDL_CreateWindow(s.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                              s.width, s.height, flags);
    if (!window) {
        return false;
    }
    context = SDL_GL_CreateContext(window);
    if (!context) {
        // The window was made for this kind of context, so the next try creates its own. Clearing
        // the pointer keeps the destructor from destroying this one a second time.
        SDL_DestroyWindow(window);
        window = nullptr;
        return false;
    }
    return true;
}

// Keeps the GL driver's libraries loaded until the process ends. Closing the last window may
// unload them, and LeakSanitizer then reports the driver's own allocations as leaks of ours.
void PinGlDriver() {
#if defined(__linux__)
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void*) {
            const char* name = info->dlpi_name;
            // The walk visits every loaded object; only those whose path contains one of these
            // driver names are pinned.
            if (name && (std::strstr(name, "_dri.so") || std::strstr(name, "libEGL_") ||
                         std::strstr(name, "libGLX_"))) {
                // Opening an already loaded library again with NODELETE pins it.
                dlopen(name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            }
            // Zero continues the walk, so that all matching libraries are pinned and not just the
            // first.
            return 0;
        },
        nullptr);
#endif
}

// Key names without spaces, as input scripts need them ("Left Shift" becomes "Left_Shift").
std::string KeyName(SDL_Keycode key) {
    std::string name = SDL_GetKeyName(key);
    for (char& c : name) {
        if (c == ' ') {
            c = '_';
        }
    }
    return name;
}

}  // namespace

// The browser build defines this same function for its canvas, so a program links one or the
// other.
std::unique_ptr<Window> Window::Open(const Settings& settings, std::string& error) {
    return SdlWindow::Open(settings, error);
}

std::unique_ptr<SdlWindow> SdlWindow::Open(const Settings& settings, std::string& error) {
    if (settings.offscreen) {
        // SDL picks its driver while video starts, so the hint has to come first.
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("no display to open a window on (") + SDL_GetError() + ")";
        return nullptr;
    }
    // Without a display SDL falls back to drivers that show nothing; a visible window was asked,
    // unless the environment named that driver.
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    // For example, "dummy" is refused when SDL_VIDEODRIVER is unset, but accepted when it is set
    // to "dummy" in upper or lower case.
    if (!settings.offscreen && (driver == "offscreen" || driver == "dummy") &&
        !(asked && SDL_strcasecmp(asked, driver.c_str()) == 0)) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        error = "no display to open a window on (SDL found only its \"" + driver + "\" driver)";
        return nullptr;
    }
    std::unique_ptr<SdlWindow> w(new SdlWindow(settings.liveInput));
    SDL_GLContext context = nullptr;
    // A request for ES skips this try; otherwise ES is the fallback when desktop GL fails.
    if (!settings.gles && TryContext(w->_window, context, settings, false)) {
        w->_gles = false;
    } else if (TryContext(w->_window, context, settings, true)) {
        w->_gles = true;
    } else {
        // The message is built before the return destroys the half-made object, whose cleanup
        // makes further SDL calls.
        error = std::string("cannot open an OpenGL 3.3 or OpenGL ES 3.0 window (") +
                SDL_GetError() + ")";
        return nullptr;
    }
    w->_context = context;
    PinGlDriver();
    if (driver == "offscreen") {
        // Creating the context also made it current, which the function lookup relies on. No swap
        // interval is set on this driver, so HasVsync stays false.
        w->_finish = reinterpret_cast<void (*)()>(SDL_GL_GetProcAddress("glFinish"));
    } else {
        // Without vsync say so: some drivers wait for the refresh by default.
        w->_vsync = SDL_GL_SetSwapInterval(settings.vsync ? 1 : 0) == 0 && settings.vsync;
    }
    // Gives Screen its size before the first frame, without waiting for a resize event.
    w->UpdateScreenSize();
    return w;
}

// SDL's video stays up until the process ends: quitting it would unload the GL driver for
// nothing (see PinGlDriver).
SdlWindow::~SdlWindow() {
    // The context goes before the window it was created for.
    SDL_GL_DeleteContext(static_cast<SDL_GLContext>(_context));
    SDL_DestroyWindow(_window);
}

void SdlWindow::MakeCurrent() {
    SDL_GL_MakeCurrent(_window, static_cast<SDL_GLContext>(_context));
}

void SdlWindow::UpdateScreenSize() {
    int width = 0;
    int height = 0;
    SDL_GL_GetDrawableSize(_window, &width, &height);
    // An empty drawable leaves Screen at its last usable size.
    if (width > 0 && height > 0) {
        Screen::SetSize(width, height);
    }
}

void SdlWindow::Feed(int frame, InputState& state) {
    // Pointer positions come in window units; the drawable may be larger on high-density screens.
    int windowWidth = 1;
    int windowHeight = 1;
    SDL_GetWindowSize(_window, &windowWidth, &windowHeight);
    // Drawable pixels per window unit: a 540 wide window with a 1080 wide drawable gives 2, so a
    // click at 100 lands at 200.
    const float sx = float(Screen::Width()) / float(windowWidth);
    const float sy = float(Screen::Height()) / float(windowHeight);
    auto pointer = [&](InputEvent::Kind kind, float x, float y) {
        Apply(InputEvent{frame, kind, x, y, {}}, state);
    };
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                // Nothing here clears the flag, and the rest of the queue is still read.
                _quitRequested = true;
                break;
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                        UpdateScreenSize();
                        break;
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                        Report(frame, InputEvent::Kind::FocusGained);
                        break;
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                        Report(frame, InputEvent::Kind::FocusLost);
                        break;
                    // Minimising and going to the background both become Pause, and their
                    // opposites Resume. Report passes them to the app events even when live input
                    // is off.
                    case SDL_WINDOWEVENT_MINIMIZED:
                        Report(frame, InputEvent::Kind::Pause);
                        break;
                    case SDL_WINDOWEVENT_RESTORED:
                        Report(frame, InputEvent::Kind::Resume);
                        break;
                    default:
                        break;
                }
                break;
            case SDL_APP_WILLENTERBACKGROUND:
                Report(frame, InputEvent::Kind::Pause);
                break;
            case SDL_APP_DIDENTERFOREGROUND:
                Report(frame, InputEvent::Kind::Resume);
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                // Touches also arrive as mouse events from SDL; take them once, as touches.
                if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID) {
                    pointer(e.type == SDL_MOUSEBUTTONDOWN ? InputEvent::Kind::Down
                                                          : InputEvent::Kind::Up,
                            float(e.button.x) * sx, float(e.button.y) * sy);
                }
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which != SDL_TOUCH_MOUSEID) {
                    pointer(InputEvent::Kind::Move, float(e.motion.x) * sx, float(e.motion.y) * sy);
                }
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERUP:
            case SDL_FINGERMOTION:
                // Finger positions run from 0 to 1 across the window, so they are multiplied by
                // the drawable size directly: 0.5 of 1080 is 540.
                pointer(e.type == SDL_FINGERDOWN ? InputEvent::Kind::Down
                        : e.type == SDL_FINGERUP ? InputEvent::Kind::Up
                                                 : InputEvent::Kind::Move,
                        e.tfinger.x * float(Screen::Width()),
                        e.tfinger.y * float(Screen::Height()));
                break;
            case SDL_KEYDOWN:
                // Holding a key makes SDL send repeated key-down events; only the first counts as
                // a press.
                if (!e.key.repeat) {
                    Apply(InputEvent{frame, InputEvent::Kind::Key, 0.0f, 0.0f,
                                     KeyName(e.key.keysym.sym)},
                          state);
                }
                break;
            default:
                break;
        }
    }
}

void SdlWindow::Present() {
    SDL_GL_SwapWindow(_window);
    // Null unless Open found the offscreen driver, so elsewhere the swap alone sets the pace.
    if (_finish) {
        _finish();
    }
}

}  // namespace engine::platform
