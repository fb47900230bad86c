#pragma once

#include <string>
#include <vector>

#include "engine/platform/InputEvent.h"
#include "engine/platform/InputSource.h"

namespace engine::platform {

/// A pointer driven by a program (a bot, a test): presses, moves and releases at screen points,
/// seen by the next frame in the order they were made, exactly as a finger's would be.
class PointerInput final : public InputSource {
public:
    /// The pointer goes down at (x, y), pixels from the top-left of the screen.
    void Down(float x, float y) { Queue(InputEvent::Kind::Down, x, y); }
    /// The pointer moves to (x, y).
    void Move(float x, float y) { Queue(InputEvent::Kind::Move, x, y); }
    /// The pointer goes up at (x, y).
    void Up(float x, float y) { Queue(InputEvent::Kind::Up, x, y); }
    /// The key named `name` is pressed.
    void Key(std::string name);

    /// Applies what was queued since the last frame, then forgets it.
    void Feed(int frame, InputState& state) override;

private:
    void Queue(InputEvent::Kind kind, float x, float y);

    std::vector<InputEvent> _pending;
};

}  // namespace engine::platform
