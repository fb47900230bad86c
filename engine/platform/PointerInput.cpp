#include "engine/platform/PointerInput.h"

#include <utility>

#include "engine/platform/InputState.h"

namespace engine::platform {

void PointerInput::Key(std::string name) {
    _pending.push_back(InputEvent{0, InputEvent::Kind::Key, 0.0f, 0.0f, std::move(name)});
}

void PointerInput::Queue(InputEvent::Kind kind, float x, float y) {
    _pending.push_back(InputEvent{0, kind, x, y, {}});
}

void PointerInput::Feed(int /*frame*/, InputState& state) {
    for (const InputEvent& event : _pending) {
        state.Apply(event);
    }
    _pending.clear();  // keeps its buffer: a steady stream of presses allocates nothing
}

}  // namespace engine::platform
