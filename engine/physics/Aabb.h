#pragma once

#include <glm/vec3.hpp>

namespace engine::physics {

/// An axis-aligned box in world space, given by its lowest and highest corners.
struct Aabb {
    glm::vec3 min{0.0f};
    glm::vec3 max{0.0f};

    /// Middle of the box.
    glm::vec3 Center() const { return (min + max) * 0.5f; }
    /// Half the size of the box along each axis.
    glm::vec3 Extents() const { return (max - min) * 0.5f; }
    /// Full size of the box along each axis.
    glm::vec3 Size() const { return max - min; }
    /// True when `point` lies inside the box or on its surface.
    bool Contains(const glm::vec3& point) const;
    /// The point of the box nearest to `point` (the point itself when inside).
    glm::vec3 ClosestPoint(const glm::vec3& point) const;
};

}  // namespace engine::physics
