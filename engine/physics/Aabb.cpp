/*
 * Answers containment and nearest-point queries one axis at a time; both count the surface as
 * inside and need min <= max.
 */
#include "engine/physics/Aabb.h"

#include <glm/common.hpp>

namespace engine::physics {

bool Aabb::Contains(const glm::vec3& point) const {
    return point.x >= min.x && point.x <= max.x && point.y >= min.y && point.y <= max.y &&
           point.z >= min.z && point.z <= max.z;
}

glm::vec3 Aabb::ClosestPoint(const glm::vec3& point) const {
    return glm::clamp(point, min, max);
}

}  // namespace engine::physics
