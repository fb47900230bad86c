#pragma once

#include <string>

#include "engine/assets/StructFields.h"

namespace engine::render {

/// A named float of an Animator, read by its bindings.
struct AnimatorParameter {
    /// Name that SetFloat and GetFloat take.
    std::string name;
    /// Current value.
    float value = 0.0f;

    /// Declares `name` and `value`.
    static void Reflect(assets::StructFields<AnimatorParameter>& fields) {
        fields.Field("name", &AnimatorParameter::name).Field("value", &AnimatorParameter::value);
    }
};

}  // namespace engine::render
