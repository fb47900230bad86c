#pragma once

#include <string>

#include "engine/assets/Reflect.h"

namespace engine::render {

/// A named float of an Animator, read by its bindings.
struct AnimatorParameter {
    /// Name that SetFloat and GetFloat take.
    std::string name;
    /// Current value.
    float value = 0.0f;

    /// Declares `name` and `value`.
    static void Reflect(assets::StructFields<AnimatorParameter>& fields);
};

}  // namespace engine::render
