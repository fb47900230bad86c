#include "engine/platform/HeadlessInput.h"

#include <utility>

namespace engine::platform {

HeadlessInput::HeadlessInput(InputScript script) : _script(std::move(script)) {}

void HeadlessInput::BeginFrame(int frame, InputState& state) {
    state.BeginFrame();
    for (const InputEvent& event : _script.EventsAt(frame)) {
        state.Apply(event);
    }
}

}  // namespace engine::platform
