#include "engine/platform/Window.h"

#include <ostream>

#include "engine/platform/AppEvents.h"
#include "engine/platform/InputScript.h"
#include "engine/platform/InputState.h"

namespace engine::platform {

void Window::Apply(const InputEvent& event, InputState& state) {
    if (!_liveInput) {
        return;
    }
    state.Apply(event);
    if (_recording) {
        *_recording << InputScript::Format(event) << '\n';
    }
}

// The app's own events are recorded too (with live input), so that a replay has them.
void Window::Report(int frame, InputEvent::Kind kind) {
    if (_liveInput && _recording) {
        *_recording << InputScript::Format(InputEvent{frame, kind, 0.0f, 0.0f, {}}) << '\n';
    }
    if (_appEvents) {
        _appEvents->Report(kind);
    }
}

}  // namespace engine::platform
