#pragma once

namespace engine::tween {

/// How a tween's progress in time maps to its blend between the start and end values.
enum class Easing : unsigned char {
    /// The blend is the progress itself.
    Linear,
    /// Fast at first, slowing to the end: 1 - (1 - t)^2.
    OutQuad,
};

/// The blend for progress `t` (clamped to [0, 1]); exactly 0 at 0 and 1 at 1.
float Evaluate(Easing easing, float t);

}  // namespace engine::tween
