#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

/// +X right, +Y up, +Z forward (+Y turns take +Z to +X); degrees; quaternions are quat(w, x, y, z).
namespace engine::math {

using glm::quat;
using glm::vec2;
using glm::vec3;
using glm::vec4;

}  // namespace engine::math
