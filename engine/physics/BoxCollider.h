#pragma once

#include <memory>

#include "engine/physics/Collider.h"

class btBoxShape;

namespace engine::physics {

/// A box collider: a box of `size` about the centre, in the object's axes, scaled by the
/// object's world scale.
class BoxCollider : public Collider {
public:
    /// A unit box (size 1 on each axis).
    BoxCollider();
    ~BoxCollider() override;

    /// Full size of the box along its own axes, before the object's scale.
    glm::vec3 Size() const { return _size; }
    void SetSize(const glm::vec3& size) {
        _size = size;
        MarkChanged();
    }

    /// Declares the collider's fields and `size` for templates.
    static void Reflect(assets::TypeBuilder<BoxCollider>& type);

protected:
    Aabb ComputeBounds() const override;
    btCollisionShape& SyncShape(const glm::vec3& lossyScale) override;

private:
    glm::vec3 _size{1.0f};
    std::unique_ptr<btBoxShape> _shape;
    glm::vec3 _shapeHalfExtents{1.0f};
};

}  // namespace engine::physics
