/*
 * Replays a script by frame number, splitting its events between an input state and the app
 * events.
 */
#include "engine/platform/HeadlessInput.h"

#include <utility>

#include "engine/platform/AppEvents.h"
#include "engine/platform/Input.h"

namespace engine::platform {

HeadlessInput::HeadlessInput(InputScript script) : _script(std::move(script)) {}

void HeadlessInput::Feed(int frame, InputState& state) {
    // No cursor is kept: a skipped frame's events are never applied, and a frame fed twice applies
    // them twice.
    for (const InputEvent& event : _script.EventsAt(frame)) {
        if (!event.IsAppEvent()) {
            state.Apply(event);
        } else if (_appEvents) {
            _appEvents->Report(event.kind);
        }
    }
}

void HeadlessInput::BeginFrame(int frame, InputState& state) {
    state.BeginFrame();
    Feed(frame, state);
}

void HeadlessInput::BeginFrame(int frame) {
    BeginFrame(frame, Input::State());
}

}  // namespace engine::platform
