#pragma once

#include <string>

#include "engine/assets/Reflect.h"

namespace engine::render {

/// Ties a property of the animated object to a float parameter: every frame the property is
/// from + (to − from) × the parameter's value.
struct AnimatorBinding {
    /// Name of the float parameter.
    std::string parameter;
    /// "scaleX", "scaleY", "scaleZ", "scale" (factors on the base local scale) or "alpha" (of the
    /// Drawables of the object and its descendants).
    std::string property;
    /// Property value at parameter 0.
    float from = 0.0f;
    /// Property value at parameter 1.
    float to = 1.0f;

    /// Declares every field under its own name.
    static void Reflect(assets::StructFields<AnimatorBinding>& fields);
};

}  // namespace engine::render
