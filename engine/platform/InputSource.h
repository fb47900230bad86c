#pragma once

namespace engine::platform {

class InputState;

/// Something that feeds a frame's pointer and key events: the window's devices, an input script,
/// a program steering like a finger. The InputStage starts each frame and asks every source in
/// turn, so that all of them reach the game the same way.
class InputSource {
public:
    virtual ~InputSource() = default;
    /// Applies this source's events of `frame` to `state`, which has been started for it.
    virtual void Feed(int frame, InputState& state) = 0;
};

}  // namespace engine::platform
