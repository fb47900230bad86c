#pragma once

#include <glm/vec3.hpp>

#include "engine/assets/Reflect.h"
#include "engine/core/Component.h"
#include "engine/core/Registered.h"

namespace engine::render {

/// The directional light: it shines along its object's +Z. The first enabled one on an active
/// object lights the frame.
class Light : public core::Component, public core::Registered<Light> {
public:
    glm::vec3 Color() const { return _color; }
    float Intensity() const { return _intensity; }

    /// The light of the frame, or null.
    static Light* Main() { return FirstActive(); }

    /// Declares `color` and `intensity`.
    static void Reflect(assets::TypeBuilder<Light>& type);

private:
    glm::vec3 _color{1.0f, 0.97f, 0.92f};
    float _intensity = 1.0f;
};

}  // namespace engine::render
