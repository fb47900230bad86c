#pragma once

#include <memory>

#include "engine/physics/Collider.h"

class btSphereShape;

namespace engine::physics {

/// A sphere collider: a ball of `radius` about the centre, scaled by the largest component of
/// the object's world scale.
class SphereCollider : public Collider {
public:
    /// A ball of radius 0.5.
    SphereCollider();
    ~SphereCollider() override;

    /// Radius before the object's scale.
    float Radius() const { return _radius; }
    void SetRadius(float radius) {
        _radius = radius;
        MarkChanged();
    }

    /// Declares the collider's fields and `radius` for templates.
    static void Reflect(assets::TypeBuilder<SphereCollider>& type);

protected:
    Aabb ComputeBounds() const override;
    btCollisionShape& SyncShape(const glm::vec3& lossyScale) override;

private:
    float WorldRadius(const glm::vec3& lossyScale) const;

    float _radius = 0.5f;
    std::unique_ptr<btSphereShape> _shape;
    float _shapeRadius = 1.0f;
};

}  // namespace engine::physics
