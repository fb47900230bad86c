#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

/// Engine axes: +X right, +Y up, +Z forward; a positive turn about +Y takes +Z toward +X.
/// Angles are degrees unless a name says radians. Build quaternions as glm::quat(w, x, y, z).
namespace engine::math {

using glm::quat;
using glm::vec2;
using glm::vec3;
using glm::vec4;

}  // namespace engine::math
