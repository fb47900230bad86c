#pragma once

#include <string_view>

#include <glm/vec2.hpp>

#include "engine/platform/InputState.h"

namespace engine::platform {

/// The process-wide input that game code reads each frame.
class Input {
public:
    Input() = delete;

    /// The current frame's input state; the platform layer (or a HeadlessInput) fills it.
    static InputState& State();

    /// True when the pointer went down this frame.
    static bool GetPointerDown();
    /// True when the pointer went up this frame.
    static bool GetPointerUp();
    /// True while the pointer is held down.
    static bool GetPointer();
    /// Last known pointer position in pixels, origin at the top-left of the screen.
    static glm::vec2 PointerPosition();
    /// True when the key named `name` went down this frame.
    static bool GetKeyDown(std::string_view name);
};

}  // namespace engine::platform
