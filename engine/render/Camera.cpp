/*
 * Turns a camera's placement and lens settings into the matrices that take a world point to clip
 * space, as Projection * View * point.
 */
#include "engine/render/Camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/assets/TypeBuilder.h"
#include "engine/core/GameObject.h"

namespace engine::render {

glm::mat4 Camera::View() const {
    const core::Transform& t = GetTransform();
    // Leaves out the object's scale, which would otherwise distort the view.
    const glm::mat4 world =
        glm::translate(glm::mat4(1.0f), t.Position()) * glm::mat4_cast(t.Rotation());
    // An unrotated camera at (0, 0, -10) puts the world's origin at (0, 0, 10), ahead of it.
    return glm::inverse(world);
}

glm::mat4 Camera::Projection(float aspect) const {
    // Left-handed: the camera looks along +Z, as every object does.
    return glm::perspectiveLH_NO(glm::radians(_fieldOfView), aspect, _nearClip, _farClip);
}

void Camera::Reflect(assets::TypeBuilder<Camera>& type) {
    type.Field("fieldOfView", &Camera::_fieldOfView)
        .Field("nearClip", &Camera::_nearClip)
        .Field("farClip", &Camera::_farClip);
}

}  // namespace engine::render
