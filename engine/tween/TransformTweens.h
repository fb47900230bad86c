#pragma once

#include <glm/vec3.hpp>

#include "engine/tween/Tween.h"

namespace engine::core {
class Transform;
}  // namespace engine::core

// Tweens of a transform's local values, owned by its game object: destroying the object drops
// them, and Tweens::Cancel(transform.GetGameObject()) cancels them.
namespace engine::tween {

class Tweens;

/// Moves the local scale, from its x, to `to` on all three axes over `duration` seconds.
Tween ScaleTo(Tweens& tweens, core::Transform& transform, float to, float duration);

/// Turns the local rotation to Euler angles `eulerTo` (degrees) the shorter way over `duration`
/// seconds.
Tween RotateTo(Tweens& tweens, core::Transform& transform, glm::vec3 eulerTo, float duration);

}  // namespace engine::tween
