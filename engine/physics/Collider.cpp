/*
 * Ties a collider's life to a physics world: waking registers it with the current world,
 * destruction unregisters it. `_world` guards each step, so a collider that found no world skips
 * unregistering.
 */
#include "engine/physics/Collider.h"

#include <btBulletCollisionCommon.h>

#include "engine/assets/TypeBuilder.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine::physics {

namespace {
std::uint64_t nextSerial = 0;
}  // namespace

// Serials rise in order of construction. The user pointer leads from the Bullet object back to its
// collider.
Collider::Collider() : _serial(nextSerial++), _object(std::make_unique<btCollisionObject>()) {
    _object->setUserPointer(this);
    _object->setActivationState(DISABLE_DEACTIVATION);
}

// Covers a collider still registered when it is freed; false asks for the quiet removal, without
// exits.
Collider::~Collider() {
    if (_world) {
        _world->Unregister(*this, false);
    }
}

glm::vec3 Collider::ClosestPointOnBounds(const glm::vec3& point) const {
    return Bounds().ClosestPoint(point);
}

void Collider::Reflect(assets::TypeBuilder<Collider>& type) {
    type.Field("isTrigger", &Collider::_isTrigger);
    type.Field("center", &Collider::_center);
    type.Field("layer", &Collider::_layer);
}

void Collider::Awake() {
    if (!_world) {
        if (PhysicsWorld* world = PhysicsWorld::Current()) {
            world->Register(*this);
        }
    }
}

void Collider::OnDestroy() {
    if (_world) {
        // A collider destroyed on purpose ends its contacts with an exit; one freed with its
        // scene just leaves quietly.
        _world->Unregister(*this, IsDestroyPending());
    }
}

glm::vec3 Collider::WorldCenter() const {
    return GetTransform().TransformPoint(_center);
}

}  // namespace engine::physics
