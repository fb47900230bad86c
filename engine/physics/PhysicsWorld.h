#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/FrameSystem.h"

class btCollisionConfiguration;
class btCollisionDispatcher;
struct btCollisionAlgorithmCreateFunc;
class btCollisionObject;
class btCollisionShape;
class btConstraintSolver;

namespace engine::core {
class GameObject;
}

namespace engine::physics {

class BulletWorld;
class Collider;
class LayerBroadphase;
class Rigidbody;

/// The physics world: a Bullet dynamics world with gravity (0, -9.81, 0), stepped by the frame
/// loop (add it with FrameLoop::AddSystem). Each step it places every enabled collider of an
/// active object that is not part of a body, and every kinematic body, at its transform (only
/// those whose transform or settings changed since the last step need it); moves the dynamic
/// bodies by exactly one step and writes their placement back to their transforms; and delivers
/// trigger contacts (pairs in real contact, not just touching bounds, with at least one trigger)
/// to every component of both objects: OnTriggerEnter for a new pair, OnTriggerStay for one that
/// goes on, OnTriggerExit for one that ended or whose collider was disabled, deactivated or
/// destroyed. Pairs are delivered in the order of their colliders' creation. Two colliders of the
/// same object never make a pair. Components marked for destruction get no trigger hooks.
/// Contacts are found where the objects are at the start of the step. Colliders (and bodies) on
/// layers that do not collide neither push each other nor make trigger pairs. A disabled collider
/// or body, or one on an inactive object, keeps its Bullet object (so taking part again allocates
/// nothing) but is out of every pair and does not move.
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

    /// Number of collision layers; layers are 0 to kLayerCount - 1.
    static constexpr int kLayerCount = 32;
    /// Whether layers `a` and `b` collide (true by default for every two layers). Takes effect
    /// from the next step; layers outside 0..31 are ignored.
    void SetLayersCollide(int a, int b, bool collide);
    bool LayersCollide(int a, int b) const;

    /// One physics step of `step` seconds: place what code moves, move the dynamic bodies, write
    /// them back, deliver trigger contacts.
    void StepPhysics(float step) override;
    /// Ends at once, each with its exit, the trigger pairs of every collider on `root` or below
    /// it: an object that is reused starts with no contact, even when it is parked and handed
    /// out again before the next step. Pairs still touching start again there with an enter.
    void EndContacts(const core::GameObject& root);

    /// Colliders that have joined this world and not been destroyed.
    int ColliderCount() const { return static_cast<int>(_colliders.size()); }
    /// Trigger pairs in contact after the last step.
    int TriggerPairCount() const { return static_cast<int>(_pairs.size()); }

private:
    friend class Collider;
    friend class Rigidbody;

    struct Pair {
        Collider* a;
        Collider* b;
        std::uint64_t serialA;
        std::uint64_t serialB;
    };
    enum class Contact : unsigned char { Enter, Stay, Exit };
    // A broadphase filter: the layer's bit and the layers it meets; both 0 for a layer that meets
    // nothing, and for what is parked.
    struct Filter {
        int group;
        int mask;
    };

    void Register(Collider& collider);
    void Unregister(Collider& collider, bool deliverExits);
    // Takes the pairs of the colliders that `ends` names out, then delivers their exits (when
    // asked): an exit hook may end more pairs.
    template <class Ends>
    void EndPairs(Ends ends, bool deliverExits);
    void Register(Rigidbody& body);
    void Unregister(Rigidbody& body);
    // Makes room in the lists of a step for every collider and body.
    void Reserve();
    // Lists the colliders and bodies that may have changed since the last step.
    void CollectChanges();
    // Lists a collider during a step, unless it is listed already.
    void Relist(Collider& collider);
    void ReleaseParts(Rigidbody& body);
    void CollectParts(Rigidbody& body);
    void SyncCollider(Collider& collider);
    void Park(Collider& collider);
    btCollisionShape& SyncBodyShape(Rigidbody& body, const glm::vec3& scale);
    void SyncBody(Rigidbody& body);
    void PlaceBody(Rigidbody& body, Filter filter);
    void Park(Rigidbody& body);
    void WriteBack(Rigidbody& body, float step);
    // Gives `object` a filter (or, with `always`, a new shape): its old pairs go, and it looks
    // for new ones.
    void Refilter(btCollisionObject& object, Filter filter, bool always);
    void RemoveFromBullet(Collider& collider);
    void RemoveFromBullet(Rigidbody& body);
    Filter FilterOf(int layer) const;
    /// The mass a dynamic body is given for `mass`.
    static float UsableMass(float mass);
    static Collider* ColliderOf(const btCollisionObject& object, int childIndex);
    void CollectPairs();
    static void Deliver(const Pair& pair, Contact contact);
    static void DeliverTo(Collider& self, Collider& other, Contact contact);

    std::unique_ptr<btCollisionConfiguration> _configuration;
    std::unique_ptr<btCollisionAlgorithmCreateFunc> _triggerBoxes;
    std::unique_ptr<btCollisionDispatcher> _dispatcher;
    std::unique_ptr<LayerBroadphase> _broadphase;
    std::unique_ptr<btConstraintSolver> _solver;
    std::unique_ptr<BulletWorld> _world;

    // Row of each layer: bit n set when it collides with layer n.
    std::array<std::uint32_t, kLayerCount> _layerMasks;
    // Set when a row changed: every filter is looked at again in the next step.
    bool _layersChanged = false;
    std::vector<Collider*> _colliders;
    std::vector<Rigidbody*> _bodies;
    // What a step looks at: the colliders and bodies that may have changed.
    std::vector<Collider*> _changedColliders;
    std::vector<Rigidbody*> _changedBodies;
    std::vector<Pair> _pairs;
    std::vector<Pair> _current;
    std::vector<Pair> _merged;
    // Pairs that EndPairs took out and is delivering the exits of.
    std::vector<Pair> _ended;
    // Set while a step delivers its contacts; EndContacts waits for it to finish.
    bool _delivering = false;
    std::vector<const core::GameObject*> _endAfterStep;
    bool _workListsGrown = false;
};

}  // namespace engine::physics
