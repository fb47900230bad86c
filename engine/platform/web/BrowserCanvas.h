#pragma once

#include <memory>
#include <string>
#include <vector>

#include <emscripten/html5.h>

#include "engine/platform/Window.h"

namespace engine::platform {

/// The page's canvas as the game's window, on emscripten's html5 API and a WebGL 2 context. The
/// canvas fills the page (the page's style keeps it portrait) and its drawing buffer follows the
/// page's size and pixel density; the primary pointer is the first finger down on it, or the
/// mouse's left button. The page's visibility is the app's pause and its focus the app's focus,
/// reported at once, since a hidden page gets no more frames. Sound, which browsers start
/// suspended, is resumed by the first touch, click or key, and suspended while the page is
/// hidden. The browser shows each frame itself when its frame callback returns.
class BrowserCanvas final : public Window {
public:
    /// Makes the WebGL 2 context on the page's "#canvas" element; null with the reason in
    /// `error` when the browser has no WebGL 2 or `settings` asks for offscreen drawing.
    static std::unique_ptr<BrowserCanvas> Open(const Settings& settings, std::string& error);
    ~BrowserCanvas() override;
    BrowserCanvas(const BrowserCanvas&) = delete;
    BrowserCanvas& operator=(const BrowserCanvas&) = delete;

    /// Applies the pointer events that came since the last frame, and a new size of the page to
    /// the drawing buffer and Screen.
    void Feed(int frame, InputState& state) override;
    void MakeCurrent() override;
    void Present() override {}

    bool QuitRequested() const override { return false; }
    bool IsGles() const override { return true; }
    /// The browser's frame callback runs at the display's refresh.
    bool HasVsync() const override { return true; }

private:
    struct Pointer {
        InputEvent::Kind kind;
        float x;
        float y;
    };

    explicit BrowserCanvas(bool liveInput) : Window(liveInput) {}
    void UpdateSize();
    /// Queues a pointer event at page position (`clientX`, `clientY`) in CSS pixels.
    void Queue(InputEvent::Kind kind, double clientX, double clientY);

    static EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* event, void* self);
    static EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* event, void* self);
    static EM_BOOL OnKey(int type, const EmscriptenKeyboardEvent* event, void* self);
    static EM_BOOL OnResize(int type, const EmscriptenUiEvent* event, void* self);
    static EM_BOOL OnVisibility(int type, const EmscriptenVisibilityChangeEvent* event, void* self);
    static EM_BOOL OnFocus(int type, const EmscriptenFocusEvent* event, void* self);

    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE _context = 0;
    std::vector<Pointer> _pending;
    // The finger that steers (its identifier), or -1 while none is down.
    long _finger = -1;
    bool _mouseDown = false;
    bool _resized = true;
    // The frame being fed, for the app events that come between frames.
    int _frame = 0;
};

}  // namespace engine::platform
