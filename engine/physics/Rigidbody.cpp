/*
 * Holds a body's settings and motion and passes changes on to the physics world through flags
 * instead of calling Bullet each time. Awake registers the body with the current world, and
 * OnDestroy or the destructor takes it out. Setting the centre of mass or inertia raises _changed,
 * while AddForce raises _pushed, which asks for a look at velocities and force only.
 */
#include "engine/physics/Rigidbody.h"

#include <btBulletDynamicsCommon.h>

#include "engine/assets/TypeBuilder.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine::physics {

namespace {
constexpr float kBallRadius = 0.5f;
}  // namespace

Rigidbody::Rigidbody()
    : _body(std::make_unique<btRigidBody>(1.0f, nullptr, nullptr)),
      // No dynamic tree: bodies have few colliders, and the tree would allocate as they change.
      _compound(std::make_unique<btCompoundShape>(false)),
      _ball(std::make_unique<btSphereShape>(kBallRadius)) {
    // Starts on the ball so that the Bullet body has a shape before any collider is known.
    _body->setCollisionShape(_ball.get());
}

Rigidbody::~Rigidbody() {
    // Checks again after OnDestroy, since a body still registered here would leave the world
    // referring to a dead object.
    if (_world) {
        _world->Unregister(*this);
    }
}

// Force only adds up in _force, so calls made before a step sum. Impulse changes the velocity at
// once: 6 along x on a mass of 2 adds 3.
void Rigidbody::AddForce(const glm::vec3& force, ForceMode mode) {
    if (_isKinematic) {
        return;
    }
    _pushed = true;
    switch (mode) {
        case ForceMode::Force:
            _force += force;
            break;
        case ForceMode::Impulse:
            _velocity += force / PhysicsWorld::UsableMass(_mass);
            break;
    }
}

glm::vec3 Rigidbody::CenterOfMass() const {
    return _hasCenterOfMass ? _centerOfMass : _autoCenterOfMass;
}

void Rigidbody::SetCenterOfMass(const glm::vec3& center) {
    _centerOfMass = center;
    _hasCenterOfMass = true;
    _changed = true;
}

glm::vec3 Rigidbody::InertiaTensor() const {
    return _hasInertiaTensor ? _inertiaTensor : _autoInertia;
}

void Rigidbody::SetInertiaTensor(const glm::vec3& inertia) {
    _inertiaTensor = inertia;
    _hasInertiaTensor = true;
    _changed = true;
}

void Rigidbody::Reflect(assets::TypeBuilder<Rigidbody>& type) {
    type.Field("mass", &Rigidbody::_mass);
    type.Field("drag", &Rigidbody::_drag);
    type.Field("angularDrag", &Rigidbody::_angularDrag);
    type.Field("useGravity", &Rigidbody::_useGravity);
    type.Field("isKinematic", &Rigidbody::_isKinematic);
    // The simulation's own, changed by every step: the dump shows them, templates leave them.
    type.State("velocity", &Rigidbody::_velocity);
    type.State("angularVelocity", &Rigidbody::_angularVelocity);
}

void Rigidbody::Awake() {
    if (!_world) {
        if (PhysicsWorld* world = PhysicsWorld::Current()) {
            world->Register(*this);
        }
    }
}

void Rigidbody::OnDestroy() {
    if (_world) {
        _world->Unregister(*this);
    }
}

}  // namespace engine::physics
