#pragma once

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/assets/Reflect.h"
#include "engine/core/Component.h"
#include "engine/core/Registered.h"

namespace engine::render {

/// The look of the world around the objects: ambient light, distance fog, the sky gradient and
/// the water surface. The first enabled one on an active object counts; without one the
/// defaults below are used.
class RenderSettings : public core::Component, public core::Registered<RenderSettings> {
public:
    glm::vec3 ambientColor{0.42f, 0.48f, 0.56f};
    glm::vec3 fogColor{0.78f, 0.86f, 0.93f};
    /// Fog begins at this distance from the camera and hides everything beyond fogEnd.
    float fogStart = 40.0f;
    float fogEnd = 160.0f;
    glm::vec3 skyTopColor{0.36f, 0.58f, 0.86f};
    glm::vec3 skyHorizonColor{0.82f, 0.90f, 0.97f};
    /// A sea plane at height waterLevel reaching to the horizon.
    bool water = true;
    glm::vec4 waterColor{0.10f, 0.33f, 0.52f, 1.0f};
    float waterLevel = 0.0f;

    /// Declares every field under its own name.
    static void Reflect(assets::TypeBuilder<RenderSettings>& type);
};

}  // namespace engine::render
