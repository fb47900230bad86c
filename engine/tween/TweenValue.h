#pragma once

#include <concepts>
#include <functional>
#include <type_traits>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/math/Rotation.h"

namespace engine::tween {

/// What a tween can run: a number, a 2-, 3- or 4-component vector, or a rotation.
template <class T>
concept TweenValue = std::same_as<T, float> || std::same_as<T, glm::vec2> ||
    std::same_as<T, glm::vec3> || std::same_as<T, glm::vec4> || std::same_as<T, glm::quat>;

/// The type of value that getter `Get` returns.
template <class Get>
using ValueOf = std::remove_cvref_t<std::invoke_result_t<Get&>>;

/// A function of no arguments that returns a TweenValue.
template <class Get>
concept TweenGetter = std::invocable<Get&> && TweenValue<ValueOf<Get>>;

/// `from` at `blend` 0 to `to` at 1 (clamped): straight for numbers and vectors, the shorter way
/// round for rotations.
template <TweenValue T>
T Blend(const T& from, const T& to, float blend) {
    if constexpr (std::same_as<T, glm::quat>) {
        return math::Slerp(from, to, blend);
    } else {
        return glm::mix(from, to, glm::clamp(blend, 0.0f, 1.0f));
    }
}

}  // namespace engine::tween
