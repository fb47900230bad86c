#include "engine/platform/HeadlessInput.h"

#include <utility>

#include "engine/platform/AppEvents.h"
#include "engine/platform/Input.h"

namespace engine::platform {

namespace {

void ReportAppEvent(const InputEvent& event, AppEvents& events) {
    switch (event.kind) {
        case InputEvent::Kind::FocusLost:
            events.Focus(false);
            break;
        case InputEvent::Kind::FocusGained:
            events.Focus(true);
            break;
        case InputEvent::Kind::Pause:
            events.Pause(true);
            break;
        case InputEvent::Kind::Resume:
            events.Pause(false);
            break;
        default:
            break;
    }
}

}  // namespace

HeadlessInput::HeadlessInput(InputScript script) : _script(std::move(script)) {}

void HeadlessInput::Feed(int frame, InputState& state) {
    for (const InputEvent& event : _script.EventsAt(frame)) {
        if (!event.IsAppEvent()) {
            state.Apply(event);
        } else if (_appEvents) {
            ReportAppEvent(event, *_appEvents);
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
