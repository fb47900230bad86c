#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/platform/InputEvent.h"

namespace engine::platform {

/// What one frame sees of the pointer and the keys.
class InputState {
public:
    /// Starts a new frame: clears what happened this frame, keeps the held state and position.
    void BeginFrame();
    /// Records one pointer or key event of the current frame (the app's own events, focus and
    /// pause, are no input and are ignored).
    void Apply(const InputEvent& event);

    /// True when the pointer went down during this frame.
    bool PointerDownThisFrame() const;
    /// True when the pointer went up during this frame.
    bool PointerUpThisFrame() const;
    /// True while the pointer is down (from its down event until its up event).
    bool PointerHeld() const;
    /// Last known pointer position in pixels, origin at the top-left of the screen.
    glm::vec2 PointerPosition() const;
    /// Where the pointer last went down, in pixels from the top-left: a press and a move in the
    /// same frame begin where the finger touched, not where it has got to.
    glm::vec2 PointerDownPosition() const { return _downPosition; }
    /// True when the key named `name` (exact spelling) went down during this frame.
    bool KeyDownThisFrame(std::string_view name) const;

private:
    glm::vec2 _position{0.0f, 0.0f};
    glm::vec2 _downPosition{0.0f, 0.0f};
    bool _held = false;
    bool _downThisFrame = false;
    bool _upThisFrame = false;
    // Slots outlive the frame and are overwritten in place, so names keep their buffers and a
    // steady stream of frames allocates nothing.
    std::vector<std::string> _keySlots;
    std::size_t _keyCount = 0;
};

}  // namespace engine::platform
