#pragma once

#include <glm/mat4x4.hpp>

#include "engine/assets/Reflect.h"
#include "engine/core/Component.h"
#include "engine/core/Registered.h"

namespace engine::render {

/// A perspective camera looking along its object's +Z with +Y up. The first enabled camera on an
/// active object (in creation order) is the one the frame is drawn through.
class Camera : public core::Component, public core::Registered<Camera> {
public:
    /// Vertical field of view in degrees.
    float FieldOfView() const { return _fieldOfView; }
    void SetFieldOfView(float degrees) { _fieldOfView = degrees; }
    float NearClip() const { return _nearClip; }
    float FarClip() const { return _farClip; }

    /// The camera the frame is drawn through, or null.
    static Camera* Main() { return FirstActive(); }
    /// World to camera (camera looks along +Z).
    glm::mat4 View() const;
    /// Camera to clip space for a screen of this aspect (width / height).
    glm::mat4 Projection(float aspect) const;

    /// Declares `fieldOfView`, `nearClip`, `farClip`.
    static void Reflect(assets::TypeBuilder<Camera>& type);

private:
    float _fieldOfView = 60.0f;
    float _nearClip = 0.3f;
    float _farClip = 1000.0f;
};

}  // namespace engine::render
