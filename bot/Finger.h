#pragma once

#include "engine/platform/PointerInput.h"

namespace floerunner::bot {

/// The bot's finger on a session's pointer, in screen pixels from the top-left: a tap or a flick
/// goes down (and moves) in one frame and is let go in the next.
class Finger {
public:
    explicit Finger(engine::platform::PointerInput& pointer) : _pointer(pointer) {}

    /// A press waits to be let go.
    bool Down() const { return _down; }
    /// Lets go where the finger is.
    void LetGo();
    /// Presses at (x, y).
    void Tap(float x, float y);
    /// Presses at height `y` and moves across by `travel` of the screen width `width`, centred
    /// on the screen (so a travel of at most 1 stays on it).
    void Flick(float travel, float y, float width);

private:
    engine::platform::PointerInput& _pointer;
    bool _down = false;
    float _x = 0.0f;
    float _y = 0.0f;
};

}  // namespace floerunner::bot
