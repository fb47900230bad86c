#include "engine/physics/BoxCollider.h"

#include <btBulletCollisionCommon.h>

#include <glm/common.hpp>
#include <glm/mat3x3.hpp>

#include "engine/assets/TypeBuilder.h"
#include "engine/core/Transform.h"

namespace engine::physics {

namespace {
// Bullet divides by the previous scaling when it rescales a shape, so sizes never reach zero.
constexpr float kSmallest = 1e-5f;
}  // namespace

BoxCollider::BoxCollider() : _shape(std::make_unique<btBoxShape>(btVector3(1, 1, 1))) {}

BoxCollider::~BoxCollider() = default;

void BoxCollider::Reflect(assets::TypeBuilder<BoxCollider>& type) {
    type.Base<Collider>();
    type.Field("size", &BoxCollider::_size);
}

Aabb BoxCollider::ComputeBounds() const {
    const core::Transform& transform = GetTransform();
    const glm::vec3 half = glm::abs(_size * transform.LossyScale()) * 0.5f;
    const glm::mat3 rotation = glm::mat3_cast(transform.Rotation());
    glm::vec3 extent(0.0f);
    for (int axis = 0; axis < 3; ++axis) {
        extent += glm::abs(rotation[axis]) * half[axis];
    }
    const glm::vec3 center = WorldCenter();
    return Aabb{center - extent, center + extent};
}

btCollisionShape& BoxCollider::SyncShape(const glm::vec3& lossyScale) {
    const glm::vec3 half = glm::max(glm::abs(_size * lossyScale) * 0.5f, glm::vec3(kSmallest));
    if (half != _shapeHalfExtents) {
        // The shape is a unit box, so its scaling is its half extents.
        _shape->setLocalScaling(btVector3(half.x, half.y, half.z));
        _shapeHalfExtents = half;
        ++_shapeVersion;
    }
    return *_shape;
}

}  // namespace engine::physics
