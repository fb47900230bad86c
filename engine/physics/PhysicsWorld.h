#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/FrameSystem.h"

class btBroadphaseInterface;
class btCollisionConfiguration;
class btCollisionDispatcher;
class btCollisionWorld;

namespace engine::physics {

class Collider;

/// The physics world: a Bullet collision world fed from the colliders' transforms, stepped by
/// the frame loop (add it with FrameLoop::AddSystem). Each step it places every enabled collider
/// of an active object at its transform, runs collision detection and delivers trigger contacts
/// (pairs in real contact, not just touching bounds, with at least one trigger) to every
/// component of both objects: OnTriggerEnter for a new pair, OnTriggerStay for one that goes on,
/// OnTriggerExit for one that ended or whose collider was disabled, deactivated or destroyed.
/// Pairs are delivered in the order of their colliders' creation. Two colliders of the same
/// object never make a pair. Components marked for destruction get no trigger hooks.
class PhysicsWorld final : public core::FrameSystem {
public:
    /// An empty world; it is not current until SetCurrent makes it so.
    PhysicsWorld();
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    /// The world that colliders join when they wake. The app (or a test) sets it before it
    /// makes colliders; a world that is destroyed stops being current.
    static PhysicsWorld* Current();
    /// Makes `world` (may be null) the world that new colliders join.
    static void SetCurrent(PhysicsWorld* world);

    /// One physics step: place the colliders, detect contacts, deliver trigger contacts.
    void StepPhysics(float step) override;

    /// Colliders that have joined this world and not been destroyed.
    int ColliderCount() const { return static_cast<int>(_colliders.size()); }
    /// Trigger pairs in contact after the last step.
    int TriggerPairCount() const { return static_cast<int>(_pairs.size()); }

private:
    friend class Collider;

    struct Pair {
        Collider* a;
        Collider* b;
        std::uint64_t serialA;
        std::uint64_t serialB;
    };
    enum class Contact : unsigned char { Enter, Stay, Exit };

    void Register(Collider& collider);
    void Unregister(Collider& collider, bool deliverExits);
    void SyncCollider(Collider& collider);
    void RemoveFromBullet(Collider& collider);
    void CollectPairs();
    static void Deliver(const Pair& pair, Contact contact);
    static void DeliverTo(Collider& self, Collider& other, Contact contact);

    std::unique_ptr<btCollisionConfiguration> _configuration;
    std::unique_ptr<btCollisionDispatcher> _dispatcher;
    std::unique_ptr<btBroadphaseInterface> _broadphase;
    std::unique_ptr<btCollisionWorld> _world;

    std::vector<Collider*> _colliders;
    std::vector<Pair> _pairs;
    std::vector<Pair> _current;
    std::vector<Pair> _merged;
};

}  // namespace engine::physics
