/*
 * Builds scale and rotation tweens as getter and setter pairs handed to Tweens::To. The lambdas
 * hold the transform by reference, which works because its game object is the owner and they run
 * only while that is present.
 */
#include "engine/tween/TransformTweens.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Rotation.h"
#include "engine/tween/Tweens.h"

namespace engine::tween {

// Only x is read, so a scale of (1, 2, 3) turns uniform at the first step, starting from 1.
Tween ScaleTo(Tweens& tweens, core::Transform& transform, float to, float duration) {
    return tweens.To(
        transform.GetGameObject(), [&transform] { return transform.LocalScale().x; },
        [&transform](float scale) { transform.SetLocalScale(glm::vec3(scale)); }, to, duration);
}

// The target becomes a quaternion here, and that value type is what makes Blend use Slerp.
Tween RotateTo(Tweens& tweens, core::Transform& transform, glm::vec3 eulerTo, float duration) {
    return tweens.To(
        transform.GetGameObject(), [&transform] { return transform.LocalRotation(); },
        [&transform](const glm::quat& rotation) { transform.SetLocalRotation(rotation); },
        math::Euler(eulerTo), duration);
}

}  // namespace engine::tween
