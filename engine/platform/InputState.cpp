/*
 * Folds a frame's events into flags, positions and a list of distinct key names. BeginFrame must
 * run before the frame's first Apply, or it would clear events already recorded. A press and
 * release within one frame set both flags and leave the pointer not held.
 */
#include "engine/platform/InputState.h"

#include <algorithm>

namespace engine::platform {

void InputState::BeginFrame() {
    _downThisFrame = false;
    _upThisFrame = false;
    // Only the count drops; slots from _keyCount on hold stale names until Apply overwrites them.
    _keyCount = 0;
}

void InputState::Apply(const InputEvent& event) {
    switch (event.kind) {
        case InputEvent::Kind::Down:
            _held = true;
            _downThisFrame = true;
            _position = {event.x, event.y};
            _downPosition = _position;
            break;
        case InputEvent::Kind::Move:
            _position = {event.x, event.y};
            break;
        case InputEvent::Kind::Up:
            _held = false;
            _upThisFrame = true;
            _position = {event.x, event.y};
            break;
        case InputEvent::Kind::Key:
            // A repeated key takes no second slot: Space, A, Space leaves a count of 2.
            if (KeyDownThisFrame(event.key)) {
                break;
            }
            if (_keyCount < _keySlots.size()) {
                _keySlots[_keyCount].assign(event.key);
            } else {
                _keySlots.push_back(event.key);
            }
            ++_keyCount;
            break;
        case InputEvent::Kind::FocusLost:
        case InputEvent::Kind::FocusGained:
        case InputEvent::Kind::Pause:
        case InputEvent::Kind::Resume:
            break;  // the app's own events are no input; they go to the app events
    }
}

bool InputState::PointerDownThisFrame() const {
    return _downThisFrame;
}

bool InputState::PointerUpThisFrame() const {
    return _upThisFrame;
}

bool InputState::PointerHeld() const {
    return _held;
}

glm::vec2 InputState::PointerPosition() const {
    return _position;
}

// Searches the first _keyCount slots alone: when a frame with one key follows a frame with two,
// the second slot's old name must not match.
bool InputState::KeyDownThisFrame(std::string_view name) const {
    const auto first = _keySlots.begin();
    const auto last = first + static_cast<std::ptrdiff_t>(_keyCount);
    return std::find(first, last, name) != last;
}

}  // namespace engine::platform
