#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/assets/Reflect.h"
#include "engine/core/Component.h"
#include "engine/physics/Aabb.h"

class btCollisionObject;
class btCollisionShape;

namespace engine::physics {

class PhysicsWorld;
class Rigidbody;

/// Base of the shapes that take part in physics contacts. A collider joins the world returned by
/// PhysicsWorld::Current() when it wakes (none: it never takes part). It is in the world's
/// collision detection while it is enabled and its object is active in the hierarchy and not
/// marked for destruction; a trigger collider reports its contacts through the trigger hooks of
/// the components of both objects. A non-trigger collider on an object with a Rigidbody is part of
/// the body's shape; any other collider is placed where its transform says, and is not moved by
/// physics. Shape and placement changes take effect from the next step.
class Collider : public core::Component {
public:
    /// A collider that is not a trigger, centred on its object.
    Collider();
    ~Collider() override;

    /// A trigger reports its contacts through OnTriggerEnter / Stay / Exit.
    bool IsTrigger() const { return _isTrigger; }
    void SetTrigger(bool isTrigger) {
        _isTrigger = isTrigger;
        MarkChanged();
    }
    /// Centre of the shape in the object's own axes.
    glm::vec3 Center() const { return _center; }
    void SetCenter(const glm::vec3& center) {
        _center = center;
        MarkChanged();
    }
    /// Collision layer, 0..31 (others count as the nearest); which layers meet is set by
    /// PhysicsWorld::SetLayersCollide.
    int Layer() const { return _layer; }
    void SetLayer(int layer) {
        _layer = layer;
        MarkChanged();
    }

    /// The world-space box around the shape as the object is placed now.
    Aabb Bounds() const { return ComputeBounds(); }
    /// The point of the world bounds nearest to `point`.
    glm::vec3 ClosestPointOnBounds(const glm::vec3& point) const;

    /// Declares `isTrigger`, `center` and `layer` for templates.
    static void Reflect(assets::TypeBuilder<Collider>& type);

protected:
    void Awake() override;
    void OnDestroy() override;

    /// The world-space box around the shape.
    virtual Aabb ComputeBounds() const = 0;
    /// Brings the Bullet shape to the collider's size with the object's world scale applied;
    /// bumps `_shapeVersion` whenever that changes the shape's size.
    virtual btCollisionShape& SyncShape(const glm::vec3& lossyScale) = 0;
    /// World position of the shape's centre.
    glm::vec3 WorldCenter() const;
    /// Has the world look at the collider again in the next step (a setting changed).
    void MarkChanged() { _changed = true; }

    std::uint32_t _shapeVersion = 0;

private:
    friend class PhysicsWorld;

    bool _isTrigger = false;
    glm::vec3 _center{0.0f};
    int _layer = 0;

    std::uint64_t _serial;
    PhysicsWorld* _world = nullptr;
    std::unique_ptr<btCollisionObject> _object;
    // Its object is in the Bullet world. It stays there while the collider takes no part (out of
    // every pair), so that taking part again allocates nothing.
    bool _inWorld = false;
    // Taking part as of the last step; listed to be looked at in the next one.
    bool _wanted = false;
    bool _changed = false;
    // The world placement last handed to Bullet: its transform's version, the world scale and
    // the centre it was worked out from, the centre's world position, and the shape's version.
    std::uint64_t _syncedVersion = 0;
    std::uint32_t _syncedShapeVersion = 0;
    glm::vec3 _syncedScale{1.0f};
    glm::vec3 _syncedCenter{0.0f};
    glm::vec3 _syncedWorldCenter{0.0f};
    // The body whose shape this collider is part of, or null.
    Rigidbody* _partOf = nullptr;
    // The bodies of the world on the collider's object.
    std::vector<Rigidbody*> _bodies;
};

}  // namespace engine::physics
