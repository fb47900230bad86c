#pragma once

#include <glm/vec2.hpp>

namespace engine::ui {

class PointerHandler;

/// A press or release of the primary pointer, as UiSystem delivers it.
struct PointerEvent {
    /// Where the pointer was, in screen pixels from the bottom-left corner, +y up.
    glm::vec2 position{0.0f};
    /// The frame in which it happened.
    int frame = 0;
    /// The topmost handler under the pointer at this moment (null when none): on a release it
    /// tells the handler that took the press whether the release is on it.
    const PointerHandler* over = nullptr;
};

}  // namespace engine::ui
