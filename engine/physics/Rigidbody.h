#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/assets/Reflect.h"
#include "engine/core/Component.h"

class btCollisionShape;
class btCompoundShape;
class btRigidBody;
class btSphereShape;

namespace engine::physics {

class Collider;
class PhysicsWorld;

/// How AddForce changes a body's velocity.
enum class ForceMode : unsigned char {
    /// A continuous force in newtons, applied over the next step: Δv = F / mass × step.
    Force,
    /// An impulse in newton seconds, applied at once: Δv = J / mass.
    Impulse,
};

/// Makes its object a rigid body of the physics world returned by PhysicsWorld::Current() when it
/// wakes. The non-trigger colliders of its own object (enabled, object active) are its shape: one
/// collider centred on the centre of mass is that shape, anything else a compound of them; with
/// none the body collides with nothing and has the inertia of a ball of radius 0.5. Its layer is
/// that of its first such collider. Trigger colliders on the object stay triggers of their own:
/// they move with the object and never push. A dynamic body falls under gravity (0, -9.81, 0)
/// and takes forces; each physics step moves it by one step and writes its position, rotation and
/// velocities back. A kinematic body is moved by code through its transform, pushes dynamic
/// bodies, and ignores gravity, forces and the velocities set on it. Drag acts after each step:
/// velocity *= 1 / (1 + drag × step), angular velocity *= 1 / (1 + angularDrag × step).
class Rigidbody : public core::Component {
public:
    /// A dynamic body of mass 1 that uses gravity.
    Rigidbody();
    ~Rigidbody() override;

    /// Mass in kilograms; values below 0.001 count as 0.001.
    float Mass() const { return _mass; }
    void SetMass(float mass) {
        _mass = mass;
        _changed = true;
    }
    /// Linear drag per second (see the class comment).
    float Drag() const { return _drag; }
    void SetDrag(float drag) { _drag = drag; }
    /// Angular drag per second (see the class comment).
    float AngularDrag() const { return _angularDrag; }
    void SetAngularDrag(float angularDrag) { _angularDrag = angularDrag; }
    /// Whether gravity pulls the body.
    bool UseGravity() const { return _useGravity; }
    void SetUseGravity(bool useGravity) {
        _useGravity = useGravity;
        _changed = true;
    }
    /// A kinematic body is moved by code, not by forces.
    bool IsKinematic() const { return _isKinematic; }
    void SetKinematic(bool isKinematic) {
        _isKinematic = isKinematic;
        _changed = true;
    }

    /// World velocity in units per second, as of the last step and the changes made since.
    glm::vec3 Velocity() const { return _velocity; }
    void SetVelocity(const glm::vec3& velocity) {
        _velocity = velocity;
        _pushed = true;
    }
    /// World angular velocity in radians per second (axis × rate).
    glm::vec3 AngularVelocity() const { return _angularVelocity; }
    void SetAngularVelocity(const glm::vec3& angularVelocity) {
        _angularVelocity = angularVelocity;
        _pushed = true;
    }

    /// Pushes the body through its centre of mass; `force` in world axes (see ForceMode).
    /// Kinematic bodies ignore it.
    void AddForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);

    /// Centre of mass in the object's own axes: the one set, or else the mean of the centres of
    /// the body's colliders (the object's origin without any) as of the last step.
    glm::vec3 CenterOfMass() const;
    /// Fixes the centre of mass (object's own axes) from the next step on.
    void SetCenterOfMass(const glm::vec3& center);
    /// Goes back to the automatic centre of mass from the next step on.
    void ResetCenterOfMass() {
        _hasCenterOfMass = false;
        _changed = true;
    }
    /// Diagonal of the inertia tensor in kg·m², about the centre of mass in the object's axes: the
    /// one set, or else Bullet's value for the shape and mass as of the last step.
    glm::vec3 InertiaTensor() const;
    /// Fixes the inertia tensor diagonal from the next step on.
    void SetInertiaTensor(const glm::vec3& inertia);
    /// Goes back to the automatic inertia tensor from the next step on.
    void ResetInertiaTensor() {
        _hasInertiaTensor = false;
        _changed = true;
    }

    /// Declares mass, drag, angularDrag, useGravity and isKinematic, and velocity and
    /// angularVelocity as run-time state (dumped, not set by templates).
    static void Reflect(assets::TypeBuilder<Rigidbody>& type);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    friend class PhysicsWorld;

    float _mass = 1.0f;
    float _drag = 0.0f;
    float _angularDrag = 0.05f;
    bool _useGravity = true;
    bool _isKinematic = false;
    glm::vec3 _velocity{0.0f};
    glm::vec3 _angularVelocity{0.0f};

    glm::vec3 _force{0.0f};
    bool _hasCenterOfMass = false;
    glm::vec3 _centerOfMass{0.0f};
    bool _hasInertiaTensor = false;
    glm::vec3 _inertiaTensor{0.0f};

    // Kept by the physics world.
    PhysicsWorld* _world = nullptr;
    // Kept in the Bullet world while the body takes no part (parked: out of every pair, not
    // simulated), so that taking part again allocates nothing.
    std::unique_ptr<btRigidBody> _body;
    std::unique_ptr<btCompoundShape> _compound;
    std::unique_ptr<btSphereShape> _ball;
    std::vector<Collider*> _parts;
    // The colliders of this world on the body's object, in component order: what its shape is
    // picked from in each step.
    std::vector<Collider*> _colliders;
    glm::vec3 _autoCenterOfMass{0.0f};
    glm::vec3 _autoInertia{0.0f};
    float _appliedMass = 0.0f;
    glm::vec3 _appliedInertia{0.0f};
    // From the object's origin to the centre of mass, in its axes at its world scale.
    glm::vec3 _centerOffset{0.0f};
    // The placement written back after the last step: a different one was set by code. The
    // transform's version then (or when last placed) tells whether to look at all.
    glm::vec3 _writtenPosition{0.0f};
    glm::quat _writtenRotation{1.0f, 0.0f, 0.0f, 0.0f};
    std::uint64_t _writtenVersion = 0;
    bool _inWorld = false;
    bool _parked = false;
    // Taking part as of the last step. Listed to be looked at in the next one: for its shape,
    // settings or placement, or (pushed) only for its velocities and force.
    bool _wanted = false;
    bool _changed = false;
    bool _pushed = false;
};

}  // namespace engine::physics
