#include "engine/platform/web/BrowserCanvas.h"

#include <emscripten.h>

#include <algorithm>
#include <cmath>

#include "engine/platform/InputState.h"
#include "engine/platform/Screen.h"

namespace engine::platform {

namespace {

constexpr const char* kCanvas = "#canvas";
// Beyond two drawn pixels to a CSS pixel a phone's screen shows no more, and the GPU would shade
// up to 2.25 times as many.
constexpr double kMostPixelsPerCssPixel = 2.0;

// clang-format off
// The canvas's top-left corner on the page, in CSS pixels.
EM_JS(void, CanvasCorner, (double* left, double* top), {
    const rect = document.querySelector("#canvas").getBoundingClientRect();
    setValue(left, rect.left, "double");
    setValue(top, rect.top, "double");
});
// clang-format on

// clang-format off
// Browsers start sound suspended until the user touches, clicks or types; the sound device is
// emscripten's OpenAL on Web Audio. Only an event handler of such an input may resume it.
EM_JS(void, SetSoundRunning, (bool running), {
    if (typeof AL === "undefined" || !AL.currentCtx) {
        return;
    }
    const audio = AL.currentCtx.audioCtx;
    if (running && audio.state === "suspended") {
        audio.resume();
    } else if (!running && audio.state === "running") {
        audio.suspend();
    }
});
// clang-format on

}  // namespace

std::unique_ptr<Window> Window::Open(const Settings& settings, std::string& error) {
    return BrowserCanvas::Open(settings, error);
}

std::unique_ptr<BrowserCanvas> BrowserCanvas::Open(const Settings& settings, std::string& error) {
    if (settings.offscreen) {
        error = "the browser build draws only on the page's canvas, not offscreen";
        return nullptr;
    }
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.majorVersion = 2;
    attributes.minorVersion = 0;
    attributes.alpha = EM_FALSE;
    attributes.depth = EM_TRUE;
    attributes.stencil = EM_FALSE;
    attributes.antialias = EM_FALSE;
    attributes.powerPreference = EM_WEBGL_POWER_PREFERENCE_HIGH_PERFORMANCE;
    // Software WebGL (no GPU) still plays; it is slower, not wrong.
    attributes.failIfMajorPerformanceCaveat = EM_FALSE;
    const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context =
        emscripten_webgl_create_context(kCanvas, &attributes);
    if (context <= 0) {
        error = "the browser cannot make a WebGL 2 context on the page's canvas (error " +
                std::to_string(context) + ")";
        return nullptr;
    }
    std::unique_ptr<BrowserCanvas> canvas(new BrowserCanvas(settings.liveInput));
    canvas->_context = context;
    canvas->MakeCurrent();
    canvas->UpdateSize();

    void* self = canvas.get();
    // Touches keep their canvas as target when they leave it; the mouse is followed over the
    // whole page, so that a button let go beside the canvas still ends the drag.
    emscripten_set_touchstart_callback(kCanvas, self, EM_TRUE, OnTouch);
    emscripten_set_touchmove_callback(kCanvas, self, EM_TRUE, OnTouch);
    emscripten_set_touchend_callback(kCanvas, self, EM_TRUE, OnTouch);
    emscripten_set_touchcancel_callback(kCanvas, self, EM_TRUE, OnTouch);
    emscripten_set_mousedown_callback(kCanvas, self, EM_TRUE, OnMouse);
    emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, self, EM_TRUE, OnMouse);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, self, EM_TRUE, OnMouse);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, self, EM_TRUE, OnKey);
    emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, self, EM_TRUE, OnResize);
    emscripten_set_visibilitychange_callback(self, EM_TRUE, OnVisibility);
    emscripten_set_focus_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, self, EM_TRUE, OnFocus);
    emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, self, EM_TRUE, OnFocus);
    return canvas;
}

BrowserCanvas::~BrowserCanvas() {
    emscripten_html5_remove_all_event_listeners();
    emscripten_webgl_destroy_context(_context);
}

void BrowserCanvas::MakeCurrent() {
    emscripten_webgl_make_context_current(_context);
}

void BrowserCanvas::UpdateSize() {
    double cssWidth = 0.0;
    double cssHeight = 0.0;
    emscripten_get_element_css_size(kCanvas, &cssWidth, &cssHeight);
    const double density = std::min(emscripten_get_device_pixel_ratio(), kMostPixelsPerCssPixel);
    const int width = std::max(1, int(std::lround(cssWidth * density)));
    const int height = std::max(1, int(std::lround(cssHeight * density)));
    emscripten_set_canvas_element_size(kCanvas, width, height);
    Screen::SetSize(width, height);
    _resized = false;
}

void BrowserCanvas::Queue(InputEvent::Kind kind, double clientX, double clientY) {
    double left = 0.0;
    double top = 0.0;
    CanvasCorner(&left, &top);
    double cssWidth = 1.0;
    double cssHeight = 1.0;
    emscripten_get_element_css_size(kCanvas, &cssWidth, &cssHeight);
    _pending.push_back({kind, float((clientX - left) * Screen::Width() / cssWidth),
                        float((clientY - top) * Screen::Height() / cssHeight)});
}

void BrowserCanvas::Feed(int frame, InputState& state) {
    _frame = frame;
    if (_resized) {
        UpdateSize();
    }
    for (const Pointer& p : _pending) {
        Apply(InputEvent{frame, p.kind, p.x, p.y, {}}, state);
    }
    _pending.clear();
}

EM_BOOL BrowserCanvas::OnTouch(int type, const EmscriptenTouchEvent* event, void* self) {
    auto& canvas = *static_cast<BrowserCanvas*>(self);
    for (int i = 0; i < event->numTouches; ++i) {
        const EmscriptenTouchPoint& touch = event->touches[i];
        if (!touch.isChanged) {
            continue;
        }
        if (type == EMSCRIPTEN_EVENT_TOUCHSTART) {
            if (canvas._finger < 0) {
                canvas._finger = touch.identifier;
                canvas.Queue(InputEvent::Kind::Down, touch.clientX, touch.clientY);
            }
        } else if (touch.identifier == canvas._finger) {
            if (type == EMSCRIPTEN_EVENT_TOUCHMOVE) {
                canvas.Queue(InputEvent::Kind::Move, touch.clientX, touch.clientY);
            } else {
                canvas._finger = -1;
                canvas.Queue(InputEvent::Kind::Up, touch.clientX, touch.clientY);
            }
        }
    }
    // The end of a touch counts as the user's gesture that may start sound.
    if (type == EMSCRIPTEN_EVENT_TOUCHEND) {
        SetSoundRunning(true);
    }
    return EM_TRUE;  // no scrolling, zooming or mouse events made from the touch
}

EM_BOOL BrowserCanvas::OnMouse(int type, const EmscriptenMouseEvent* event, void* self) {
    auto& canvas = *static_cast<BrowserCanvas*>(self);
    if (type == EMSCRIPTEN_EVENT_MOUSEDOWN && event->button == 0 && !canvas._mouseDown) {
        canvas._mouseDown = true;
        canvas.Queue(InputEvent::Kind::Down, event->clientX, event->clientY);
        SetSoundRunning(true);
        return EM_TRUE;
    }
    if (!canvas._mouseDown) {
        return EM_FALSE;
    }
    if (type == EMSCRIPTEN_EVENT_MOUSEMOVE) {
        canvas.Queue(InputEvent::Kind::Move, event->clientX, event->clientY);
    } else if (type == EMSCRIPTEN_EVENT_MOUSEUP && event->button == 0) {
        canvas._mouseDown = false;
        canvas.Queue(InputEvent::Kind::Up, event->clientX, event->clientY);
    }
    return EM_FALSE;
}

EM_BOOL BrowserCanvas::OnKey(int, const EmscriptenKeyboardEvent*, void*) {
    SetSoundRunning(true);
    return EM_FALSE;
}

EM_BOOL BrowserCanvas::OnResize(int, const EmscriptenUiEvent*, void* self) {
    static_cast<BrowserCanvas*>(self)->_resized = true;
    return EM_FALSE;
}

// Hidden, the page gets no frames: the pause is reported now, so that the game stores its
// progress before the browser may drop the page.
EM_BOOL BrowserCanvas::OnVisibility(int, const EmscriptenVisibilityChangeEvent* event, void* self) {
    auto& canvas = *static_cast<BrowserCanvas*>(self);
    SetSoundRunning(!event->hidden);
    canvas.Report(canvas._frame,
                  event->hidden ? InputEvent::Kind::Pause : InputEvent::Kind::Resume);
    return EM_FALSE;
}

EM_BOOL BrowserCanvas::OnFocus(int type, const EmscriptenFocusEvent*, void* self) {
    auto& canvas = *static_cast<BrowserCanvas*>(self);
    canvas.Report(canvas._frame, type == EMSCRIPTEN_EVENT_FOCUS ? InputEvent::Kind::FocusGained
                                                                : InputEvent::Kind::FocusLost);
    return EM_FALSE;
}

}  // namespace engine::platform
