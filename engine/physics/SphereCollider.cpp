/*
 * Keeps one Bullet sphere sized to the collider's radius in the world. WorldRadius feeds both
 * ComputeBounds and SyncShape, so bounds and shape agree, except that the shape is held to a
 * smallest radius.
 */
#include "engine/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

#include <btBulletCollisionCommon.h>

#include "engine/assets/TypeBuilder.h"
#include "engine/core/Transform.h"

namespace engine::physics {

namespace {
constexpr float kSmallest = 1e-5f;
}  // namespace

SphereCollider::SphereCollider() : _shape(std::make_unique<btSphereShape>(1.0f)) {}

SphereCollider::~SphereCollider() = default;

void SphereCollider::Reflect(assets::TypeBuilder<SphereCollider>& type) {
    type.Base<Collider>();
    type.Field("radius", &SphereCollider::_radius);
}

// Signs are dropped, so a mirrored object keeps a positive radius: 0.5 at scale (1, -3, 2) gives
// 1.5.
float SphereCollider::WorldRadius(const glm::vec3& lossyScale) const {
    const float scale =
        std::max({std::abs(lossyScale.x), std::abs(lossyScale.y), std::abs(lossyScale.z)});
    return std::abs(_radius) * scale;
}

Aabb SphereCollider::ComputeBounds() const {
    const glm::vec3 extent(WorldRadius(GetTransform().LossyScale()));
    const glm::vec3 center = WorldCenter();
    return Aabb{center - extent, center + extent};
}

btCollisionShape& SphereCollider::SyncShape(const glm::vec3& lossyScale) {
    const float radius = std::max(WorldRadius(lossyScale), kSmallest);
    // Resizes and raises the version only when the radius differs, so an unchanged scale does not
    // look like a new shape.
    if (radius != _shapeRadius) {
        _shape->setUnscaledRadius(radius);
        _shapeRadius = radius;
        ++_shapeVersion;
    }
    return *_shape;
}

}  // namespace engine::physics
