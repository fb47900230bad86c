#pragma once

namespace engine::platform {

/// Size of the game's screen in pixels; 540 x 960 until the platform layer sets it.
class Screen {
public:
    Screen() = delete;

    /// Screen width in pixels.
    static int Width();
    /// Screen height in pixels.
    static int Height();
    /// Sets the screen size; a size that is not positive is refused with a warning.
    static void SetSize(int width, int height);
};

}  // namespace engine::platform
