#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cstddef>

#include <btBulletDynamicsCommon.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BulletWorld.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerBroadphase.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/TriggerBoxAlgorithm.h"

// How a step finds its work: every collider and body gets a look (is it wanted, did its
// transform's version or a setting change), and only what changed is placed, shaped and filtered
// again. What is not wanted is parked rather than taken out: its Bullet object and proxy stay in
// the world with a filter that meets nothing (its pairs dropped) and, for a body, no simulation,
// so that taking part again allocates nothing. Bullet bounds only what may have moved
// (BulletWorld), and a proxy looks for pairs only in the layers it meets (LayerBroadphase).

namespace engine::physics {

namespace {

PhysicsWorld* current = nullptr;
// Marks the Bullet object of a Rigidbody (its user pointer is the Rigidbody, not a Collider).
constexpr int kBodyIndex = 1;
constexpr float kLightest = 1e-3f;
// Bullet's work lists are grown for this many bodies awake and in contact at once.
constexpr int kWorkListBodies = 256;
const btVector3 kGravity(0.0f, -9.81f, 0.0f);

bool Before(std::uint64_t a1, std::uint64_t b1, std::uint64_t a2, std::uint64_t b2) {
    return a1 < a2 || (a1 == a2 && b1 < b2);
}

bool Wanted(const core::Component& component) {
    const core::GameObject& object = component.GetGameObject();
    return component.Enabled() && !component.IsDestroyPending() && object.ActiveInHierarchy() &&
           !object.IsDestroyPending();
}

btVector3 ToBullet(const glm::vec3& v) {
    return btVector3(v.x, v.y, v.z);
}

glm::vec3 ToGlm(const btVector3& v) {
    return glm::vec3(v.x(), v.y(), v.z());
}

// Kinematic bodies would fall asleep and stop being moved.
int AwakeState(bool kinematic) {
    return kinematic ? DISABLE_DEACTIVATION : ACTIVE_TAG;
}

}  // namespace

PhysicsWorld::PhysicsWorld()
    : _configuration(std::make_unique<btDefaultCollisionConfiguration>()),
      _triggerBoxes(std::make_unique<TriggerBoxAlgorithm::CreateFunc>(
          *_configuration->getCollisionAlgorithmCreateFunc(BOX_SHAPE_PROXYTYPE,
                                                           BOX_SHAPE_PROXYTYPE))),
      _dispatcher(std::make_unique<btCollisionDispatcher>(_configuration.get())),
      _broadphase(std::make_unique<LayerBroadphase>()),
      _solver(std::make_unique<btSequentialImpulseConstraintSolver>()),
      _world(std::make_unique<BulletWorld>(*_dispatcher, *_broadphase, *_solver, *_configuration)) {
    _dispatcher->registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE,
                                             _triggerBoxes.get());
    _world->setGravity(kGravity);
    _layerMasks.fill(~std::uint32_t{0});
}

PhysicsWorld::~PhysicsWorld() {
    for (Rigidbody* body : _bodies) {
        RemoveFromBullet(*body);
        body->_world = nullptr;
    }
    for (Collider* collider : _colliders) {
        RemoveFromBullet(*collider);
        collider->_world = nullptr;
        collider->_partOf = nullptr;
        collider->_bodies.clear();
    }
    if (current == this) {
        current = nullptr;
    }
}

PhysicsWorld* PhysicsWorld::Current() {
    return current;
}

void PhysicsWorld::SetCurrent(PhysicsWorld* world) {
    current = world;
}

void PhysicsWorld::SetLayersCollide(int a, int b, bool collide) {
    if (a < 0 || a >= kLayerCount || b < 0 || b >= kLayerCount) {
        return;
    }
    const auto set = [collide](std::uint32_t& row, int layer) {
        const std::uint32_t bit = std::uint32_t{1} << layer;
        row = collide ? row | bit : row & ~bit;
    };
    set(_layerMasks[static_cast<std::size_t>(a)], b);
    set(_layerMasks[static_cast<std::size_t>(b)], a);
    _layersChanged = true;
}

bool PhysicsWorld::LayersCollide(int a, int b) const {
    if (a < 0 || a >= kLayerCount || b < 0 || b >= kLayerCount) {
        return false;
    }
    return (_layerMasks[static_cast<std::size_t>(a)] >> b & 1u) != 0;
}

float PhysicsWorld::UsableMass(float mass) {
    return std::max(mass, kLightest);
}

PhysicsWorld::Filter PhysicsWorld::FilterOf(int layer) const {
    const int row = std::clamp(layer, 0, kLayerCount - 1);
    const int mask = static_cast<int>(_layerMasks[static_cast<std::size_t>(row)]);
    // A layer that meets nothing is kept out of the pair search altogether.
    return Filter{mask != 0 ? static_cast<int>(std::uint32_t{1} << row) : 0, mask};
}

void PhysicsWorld::Register(Collider& collider) {
    collider._world = this;
    collider._changed = true;
    _colliders.push_back(&collider);
    for (const auto& component : collider.GetGameObject().Components()) {
        auto* body = dynamic_cast<Rigidbody*>(component.get());
        if (body && body->_world == this) {
            body->_colliders.push_back(&collider);
            body->_parts.reserve(body->_colliders.size());
            body->_changed = true;
            collider._bodies.push_back(body);
        }
    }
    Reserve();
}

void PhysicsWorld::Unregister(Collider& collider, bool deliverExits) {
    RemoveFromBullet(collider);
    if (Rigidbody* body = collider._partOf) {
        // The body's shape holds this collider's: the body is parked, as a ball, until the next
        // step rebuilds it.
        Park(*body);
        while (body->_compound->getNumChildShapes() > 0) {
            body->_compound->removeChildShapeByIndex(body->_compound->getNumChildShapes() - 1);
        }
        body->_body->setCollisionShape(body->_ball.get());
        std::erase(body->_parts, &collider);
        collider._partOf = nullptr;
    }
    // Not through the object's components: some may be gone already when the object goes.
    for (Rigidbody* body : collider._bodies) {
        std::erase(body->_colliders, &collider);
        body->_changed = true;
    }
    collider._bodies.clear();
    collider._world = nullptr;
    std::erase(_colliders, &collider);
    EndPairs([&](const Collider& c) { return &c == &collider; }, deliverExits);
}

template <class Ends>
void PhysicsWorld::EndPairs(Ends ends, bool deliverExits) {
    // On top of the pairs that calls further out are still delivering; by index, since those
    // an exit hook ends go on top again.
    const std::size_t first = _ended.size();
    std::erase_if(_pairs, [&](const Pair& pair) {
        if (ends(*pair.a) || ends(*pair.b)) {
            _ended.push_back(pair);
            return true;
        }
        return false;
    });
    const std::size_t last = _ended.size();
    for (std::size_t i = first; i < last && deliverExits; ++i) {
        const Pair pair = _ended[i];
        Deliver(pair, Contact::Exit);
    }
    _ended.resize(first);
}

void PhysicsWorld::EndContacts(const core::GameObject& root) {
    if (_delivering) {
        // The step is walking its pairs: they end once it has delivered them all.
        _endAfterStep.push_back(&root);
        return;
    }
    const core::Transform& top = root.GetTransform();
    EndPairs(
        [&](const Collider& c) {
            const core::Transform& t = c.GetGameObject().GetTransform();
            return &t == &top || t.IsChildOf(top);
        },
        true);
}

void PhysicsWorld::Register(Rigidbody& body) {
    body._world = this;
    body._changed = true;
    body._body->setUserPointer(&body);
    body._body->setUserIndex(kBodyIndex);
    // Gravity is set per body, so that useGravity can turn it off.
    body._body->setFlags(body._body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    _bodies.push_back(&body);
    for (const auto& component : body.GetGameObject().Components()) {
        auto* collider = dynamic_cast<Collider*>(component.get());
        if (collider && collider->_world == this) {
            body._colliders.push_back(collider);
            collider->_bodies.push_back(&body);
        }
    }
    body._parts.reserve(body._colliders.size());
    Reserve();
}

void PhysicsWorld::Unregister(Rigidbody& body) {
    RemoveFromBullet(body);
    for (Collider* part : body._parts) {
        part->_partOf = nullptr;
        part->_changed = true;
    }
    body._parts.clear();
    for (Collider* collider : body._colliders) {
        std::erase(collider->_bodies, &body);
    }
    body._colliders.clear();
    body._world = nullptr;
    std::erase(_bodies, &body);
}

void PhysicsWorld::Reserve() {
    // Room for a pair per collider, which a step rarely passes.
    for (auto* pairs : {&_pairs, &_current, &_merged, &_ended}) {
        pairs->reserve(_colliders.capacity());
    }
    _endAfterStep.reserve(_colliders.capacity());
    _changedColliders.reserve(_colliders.capacity());
    _changedBodies.reserve(_bodies.capacity());
    _world->Reserve(_colliders.capacity() + _bodies.capacity());
}

void PhysicsWorld::RemoveFromBullet(Collider& collider) {
    if (collider._inWorld) {
        _world->Forget(*collider._object);
        _world->removeCollisionObject(collider._object.get());
        collider._inWorld = false;
    }
}

void PhysicsWorld::RemoveFromBullet(Rigidbody& body) {
    if (body._inWorld) {
        _world->Forget(*body._body);
        _world->removeRigidBody(body._body.get());
        body._inWorld = false;
        body._parked = false;
    }
}

void PhysicsWorld::Refilter(btCollisionObject& object, Filter filter, bool always) {
    _broadphase->SetFilter(*object.getBroadphaseHandle(), filter.group, filter.mask, always,
                           *_dispatcher);
}

void PhysicsWorld::CollectChanges() {
    if (_layersChanged) {
        _layersChanged = false;
        for (Collider* collider : _colliders) {
            collider->_changed = true;
        }
        for (Rigidbody* body : _bodies) {
            body->_changed = true;
        }
    }
    // Only a look at each: whether it is wanted, and whether its transform moved; the work is
    // done for what changed.
    _changedColliders.clear();
    for (Collider* collider : _colliders) {
        const bool wanted = Wanted(*collider);
        if (wanted != collider->_wanted || collider->_changed) {
            collider->_wanted = wanted;
            collider->_changed = true;
            for (Rigidbody* body : collider->_bodies) {
                body->_changed = true;  // its shape may be another
            }
        } else if (wanted && !collider->_partOf &&
                   collider->GetTransform().WorldVersion() != collider->_syncedVersion) {
            collider->_changed = true;
        }
        if (collider->_changed) {
            _changedColliders.push_back(collider);
        }
    }
    _changedBodies.clear();
    for (Rigidbody* body : _bodies) {
        const bool wanted = Wanted(*body);
        if (wanted != body->_wanted) {
            body->_wanted = wanted;
            body->_changed = true;
        } else if (wanted && body->GetTransform().WorldVersion() != body->_writtenVersion) {
            body->_changed = true;  // moved by code, or scaled
        }
        if (body->_changed || body->_pushed) {
            _changedBodies.push_back(body);
        }
    }
}

void PhysicsWorld::Relist(Collider& collider) {
    if (!collider._changed) {
        collider._changed = true;
        _changedColliders.push_back(&collider);
    }
}

void PhysicsWorld::ReleaseParts(Rigidbody& body) {
    for (Collider* part : body._parts) {
        part->_partOf = nullptr;
        Relist(*part);
    }
    body._parts.clear();
}

void PhysicsWorld::CollectParts(Rigidbody& body) {
    for (Collider* collider : body._colliders) {
        if (!collider->_isTrigger && !collider->_partOf && collider->_wanted) {
            collider->_partOf = &body;
            body._parts.push_back(collider);
            Relist(*collider);  // its own object leaves the pairs
        }
    }
}

void PhysicsWorld::SyncCollider(Collider& collider) {
    const core::Transform& transform = collider.GetTransform();
    // A collider is listed when something may have changed; its placement is worked out again,
    // and its bounds by Bullet (BulletWorld), only when its transform, centre or size changed.
    bool placed = collider._inWorld && collider._syncedVersion == transform.WorldVersion() &&
                  collider._syncedCenter == collider._center;
    if (!placed) {
        collider._syncedScale = transform.LossyScale();
        collider._syncedWorldCenter = collider.WorldCenter();
        collider._syncedCenter = collider._center;
        collider._syncedVersion = transform.WorldVersion();
    }
    btCollisionShape& shape = collider.SyncShape(collider._syncedScale);
    btCollisionObject& object = *collider._object;
    if (object.getCollisionShape() != &shape ||
        collider._syncedShapeVersion != collider._shapeVersion) {
        object.setCollisionShape(&shape);
        collider._syncedShapeVersion = collider._shapeVersion;
        placed = false;
    }
    // Triggers only report contacts; they never push.
    const int flags = object.getCollisionFlags();
    const int noResponse = btCollisionObject::CF_NO_CONTACT_RESPONSE;
    const int newFlags = collider._isTrigger ? flags | noResponse : flags & ~noResponse;
    // A pair keeps the algorithm made for a trigger or for a solid: one that turned starts its
    // pairs again.
    const bool turned = newFlags != flags;
    object.setCollisionFlags(newFlags);
    if (!placed) {
        const glm::vec3& center = collider._syncedWorldCenter;
        const glm::quat rotation = transform.Rotation();
        object.setWorldTransform(
            btTransform(btQuaternion(rotation.x, rotation.y, rotation.z, rotation.w),
                        btVector3(center.x, center.y, center.z)));
    }
    const Filter filter = FilterOf(collider._layer);
    if (!collider._inWorld) {
        // Explicit groups: Bullet's defaults would drop pairs of static objects with others.
        _world->addCollisionObject(&object, filter.group, filter.mask);
        collider._inWorld = true;
    } else {
        Refilter(object, filter, turned);
    }
    if (!placed && filter.mask != 0) {
        _world->Bound(object);
    }
}

void PhysicsWorld::Park(Collider& collider) {
    // One that never took part joins first, standing as it will when wanted, so that taking
    // part later allocates nothing: its proxy is made in its layer's tree.
    if (!collider._inWorld && !collider._partOf &&
        (collider._isTrigger || collider._bodies.empty())) {
        SyncCollider(collider);
    }
    if (collider._inWorld) {
        Refilter(*collider._object, Filter{0, 0}, false);
    }
}

btCollisionShape& PhysicsWorld::SyncBodyShape(Rigidbody& body, const glm::vec3& scale) {
    const std::vector<Collider*>& parts = body._parts;
    glm::vec3 sum(0.0f);
    for (const Collider* part : parts) {
        sum += part->_center;
    }
    body._autoCenterOfMass = parts.empty() ? sum : sum / static_cast<float>(parts.size());
    const glm::vec3 center = body.CenterOfMass();
    body._centerOffset = center * scale;
    if (parts.empty()) {
        return *body._ball;
    }
    if (parts.size() == 1 && parts[0]->_center == center) {
        return parts[0]->SyncShape(scale);
    }
    btCompoundShape& compound = *body._compound;
    bool same = compound.getNumChildShapes() == static_cast<int>(parts.size());
    for (std::size_t i = 0; i < parts.size() && same; ++i) {
        same = compound.getChildShape(static_cast<int>(i)) == &parts[i]->SyncShape(scale);
    }
    while (!same && compound.getNumChildShapes() > 0) {
        compound.removeChildShapeByIndex(compound.getNumChildShapes() - 1);
    }
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const btTransform offset(btQuaternion::getIdentity(),
                                 ToBullet((parts[i]->_center - center) * scale));
        btCollisionShape& shape = parts[i]->SyncShape(scale);
        if (same) {
            compound.updateChildTransform(static_cast<int>(i), offset, false);
        } else {
            compound.addChildShape(offset, &shape);
        }
    }
    compound.recalculateLocalAabb();
    return compound;
}

void PhysicsWorld::SyncBody(Rigidbody& body) {
    if (body._changed) {
        // A body without colliders meets nothing.
        PlaceBody(body, body._parts.empty() ? Filter{0, 0} : FilterOf(body._parts.front()->_layer));
    }
    btRigidBody& rb = *body._body;
    if (!body._isKinematic) {
        const btVector3 velocity = ToBullet(body._velocity);
        const btVector3 angularVelocity = ToBullet(body._angularVelocity);
        if (velocity != rb.getLinearVelocity() || angularVelocity != rb.getAngularVelocity() ||
            body._force != glm::vec3(0.0f)) {
            rb.activate();
        }
        rb.setLinearVelocity(velocity);
        rb.setAngularVelocity(angularVelocity);
        rb.applyCentralForce(ToBullet(body._force));
    }
    body._force = glm::vec3(0.0f);
}

void PhysicsWorld::PlaceBody(Rigidbody& body, Filter filter) {
    btRigidBody& rb = *body._body;
    const core::Transform& transform = body.GetTransform();
    const glm::vec3 previousOffset = body._centerOffset;
    btCollisionShape& shape = SyncBodyShape(body, transform.LossyScale());
    const bool kinematic = body._isKinematic;
    if (body._inWorld && rb.isKinematicObject() != kinematic) {
        // Bullet sorts bodies by kind as they are added.
        RemoveFromBullet(body);
    }
    const bool reshaped = rb.getCollisionShape() != &shape;
    if (reshaped) {
        rb.setCollisionShape(&shape);
    }

    const float mass = kinematic ? 0.0f : UsableMass(body._mass);
    btVector3 inertia(0.0f, 0.0f, 0.0f);
    if (!kinematic) {
        shape.calculateLocalInertia(mass, inertia);
    }
    body._autoInertia = ToGlm(inertia);
    const glm::vec3 wantedInertia = kinematic ? glm::vec3(0.0f) : body.InertiaTensor();
    if (mass != body._appliedMass || wantedInertia != body._appliedInertia) {
        rb.setMassProps(mass, ToBullet(wantedInertia));
        body._appliedMass = mass;
        body._appliedInertia = wantedInertia;
    }
    rb.setGravity(body._useGravity ? kGravity : btVector3(0.0f, 0.0f, 0.0f));

    const glm::quat rotation = transform.Rotation();
    const btTransform placement(btQuaternion(rotation.x, rotation.y, rotation.z, rotation.w),
                                ToBullet(transform.TransformPoint(body.CenterOfMass())));
    const btBroadphaseProxy* proxy = rb.getBroadphaseHandle();
    const bool joins = !body._inWorld || body._parked || reshaped ||
                       proxy->m_collisionFilterGroup != filter.group ||
                       proxy->m_collisionFilterMask != filter.mask;
    if (!body._inWorld) {
        const int flags = rb.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
        rb.setCollisionFlags(kinematic ? flags | btCollisionObject::CF_KINEMATIC_OBJECT : flags);
    }
    if (joins) {
        // Placed and awake as a body that has just joined, looking for its pairs afresh.
        if (!kinematic) {
            rb.setCollisionFlags(rb.getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT);
        }
        rb.forceActivationState(AwakeState(kinematic));
        rb.setCenterOfMassTransform(placement);
        rb.setInterpolationWorldTransform(placement);
    } else if (kinematic) {
        // Bullet takes the kinematic body's velocity from this move.
        rb.setWorldTransform(placement);
    } else if (transform.Position() != body._writtenPosition ||
               transform.Rotation() != body._writtenRotation ||
               body._centerOffset != previousOffset) {
        rb.setCenterOfMassTransform(placement);
        rb.activate();
    }
    if (!body._inWorld) {
        _world->addRigidBody(&rb, filter.group, filter.mask);
        body._inWorld = true;
    } else if (joins) {
        Refilter(rb, filter, reshaped);
    }
    body._parked = false;
    rb.updateInertiaTensor();
    // Dynamic bodies are bounded in every step while awake, kinematic ones when moved; a
    // dynamic one that meets nothing is moved outside Bullet's contacts and solver.
    if (kinematic || filter.mask == 0) {
        _world->StopMoving(rb);
    } else {
        _world->StartMoving(rb);
    }
    if (!kinematic && filter.mask == 0) {
        _world->Loosen(rb);
    } else {
        _world->Tighten(rb);
    }
    if (kinematic && filter.mask != 0) {
        _world->Bound(rb);
    }
    body._writtenVersion = transform.WorldVersion();
}

void PhysicsWorld::Park(Rigidbody& body) {
    if (!body._inWorld) {
        // Joins first, in the layer of the first collider that will be its part, so that
        // taking part later allocates nothing.
        const auto solid = std::find_if(body._colliders.begin(), body._colliders.end(),
                                        [](const Collider* c) { return !c->_isTrigger; });
        PlaceBody(body, solid == body._colliders.end() ? Filter{0, 0} : FilterOf((*solid)->_layer));
    }
    if (body._parked) {
        return;
    }
    btRigidBody& rb = *body._body;
    Refilter(rb, Filter{0, 0}, false);
    rb.forceActivationState(DISABLE_SIMULATION);
    // Marked static, it counts as such in Bullet's islands, and off the list of bodies Bullet
    // moves ahead it costs nothing in a step.
    rb.setCollisionFlags(rb.getCollisionFlags() | btCollisionObject::CF_STATIC_OBJECT);
    _world->StopMoving(rb);
    _world->Rest(rb);
    body._parked = true;
}

void PhysicsWorld::WriteBack(Rigidbody& body, float step) {
    btRigidBody& rb = *body._body;
    core::Transform& transform = body.GetTransform();
    const btTransform& placement = rb.getCenterOfMassTransform();
    const btQuaternion q = placement.getRotation();
    const glm::quat rotation(q.w(), q.x(), q.y(), q.z());
    transform.SetRotation(rotation);
    transform.SetPosition(ToGlm(placement.getOrigin()) - rotation * body._centerOffset);
    body._writtenPosition = transform.Position();
    body._writtenRotation = transform.Rotation();
    body._writtenVersion = transform.WorldVersion();
    body._velocity = ToGlm(rb.getLinearVelocity()) / (1.0f + body._drag * step);
    body._angularVelocity = ToGlm(rb.getAngularVelocity()) / (1.0f + body._angularDrag * step);
    rb.setLinearVelocity(ToBullet(body._velocity));
    rb.setAngularVelocity(ToBullet(body._angularVelocity));
}

Collider* PhysicsWorld::ColliderOf(const btCollisionObject& object, int childIndex) {
    if (object.getUserIndex() != kBodyIndex) {
        return static_cast<Collider*>(object.getUserPointer());
    }
    // A body's shape is its one collider's or a compound with a child per collider.
    const auto& parts = static_cast<const Rigidbody*>(object.getUserPointer())->_parts;
    const std::size_t index = childIndex < 0 ? 0 : static_cast<std::size_t>(childIndex);
    return index < parts.size() ? parts[index] : nullptr;
}

void PhysicsWorld::CollectPairs() {
    _current.clear();
    const int manifolds = _dispatcher->getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* manifold = _dispatcher->getManifoldByIndexInternal(i);
        const btCollisionObject& body0 = *manifold->getBody0();
        const btCollisionObject& body1 = *manifold->getBody1();
        if (body0.hasContactResponse() && body1.hasContactResponse()) {
            continue;  // no trigger in it
        }
        int touching = 0;
        while (touching < manifold->getNumContacts() &&
               manifold->getContactPoint(touching).getDistance() >= 0.0f) {
            ++touching;
        }
        if (touching == manifold->getNumContacts()) {
            continue;
        }
        const btManifoldPoint& point = manifold->getContactPoint(touching);
        Collider* a = ColliderOf(body0, point.m_index0);
        Collider* b = ColliderOf(body1, point.m_index1);
        if (!a || !b || a == b || &a->GetGameObject() == &b->GetGameObject()) {
            continue;
        }
        if (b->_serial < a->_serial) {
            std::swap(a, b);
        }
        _current.push_back(Pair{a, b, a->_serial, b->_serial});
    }
    std::sort(_current.begin(), _current.end(), [](const Pair& x, const Pair& y) {
        return Before(x.serialA, x.serialB, y.serialA, y.serialB);
    });
    _current.erase(std::unique(_current.begin(), _current.end(),
                               [](const Pair& x, const Pair& y) {
                                   return x.serialA == y.serialA && x.serialB == y.serialB;
                               }),
                   _current.end());
}

void PhysicsWorld::StepPhysics(float step) {
    if (!_workListsGrown) {
        // Before anything has joined Bullet's world, which the first step is.
        _world->GrowWorkLists(kWorkListBodies);
        _workListsGrown = true;
    }
    CollectChanges();
    for (Rigidbody* body : _changedBodies) {
        if (body->_changed) {
            ReleaseParts(*body);
            if (body->_wanted) {
                CollectParts(*body);
            }
        }
    }
    for (Collider* collider : _changedColliders) {
        if (collider->_wanted && !collider->_partOf) {
            SyncCollider(*collider);
        } else {
            Park(*collider);
        }
        collider->_changed = false;
    }
    for (Rigidbody* body : _changedBodies) {
        if (body->_wanted) {
            SyncBody(*body);
        } else {
            Park(*body);
        }
        body->_changed = false;
        body->_pushed = false;
    }
    // Bullet keeps contact points from step to step and only re-measures them, which goes stale
    // when a shape changes size; trigger pairs start every step from fresh contacts instead.
    for (int i = 0; i < _dispatcher->getNumManifolds(); ++i) {
        btPersistentManifold* manifold = _dispatcher->getManifoldByIndexInternal(i);
        if (!manifold->getBody0()->hasContactResponse() ||
            !manifold->getBody1()->hasContactResponse()) {
            manifold->clearManifold();
        }
    }
    // No substeps: exactly one internal step of `step` seconds.
    _world->stepSimulation(step, 0, step);
    for (Rigidbody* body : _bodies) {
        if (body->_inWorld && !body->_parked && !body->_isKinematic) {
            WriteBack(*body, step);
        }
    }
    CollectPairs();

    // Merge the sorted pairs of the last step with this step's; hooks may add colliders but
    // cannot free any (that waits for the end of the frame), so the pointers stay good.
    _merged.clear();
    _delivering = true;
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < _pairs.size() || j < _current.size()) {
        if (j == _current.size() ||
            (i < _pairs.size() && Before(_pairs[i].serialA, _pairs[i].serialB, _current[j].serialA,
                                         _current[j].serialB))) {
            Deliver(_pairs[i++], Contact::Exit);
        } else if (i == _pairs.size() || Before(_current[j].serialA, _current[j].serialB,
                                                _pairs[i].serialA, _pairs[i].serialB)) {
            _merged.push_back(_current[j]);
            Deliver(_current[j++], Contact::Enter);
        } else {
            _merged.push_back(_current[j]);
            Deliver(_current[j++], Contact::Stay);
            ++i;
        }
    }
    _pairs.swap(_merged);
    _delivering = false;
    // Nothing is freed during a step, so the roots are still there.
    for (const core::GameObject* root : _endAfterStep) {
        EndContacts(*root);
    }
    _endAfterStep.clear();
}

void PhysicsWorld::Deliver(const Pair& pair, Contact contact) {
    DeliverTo(*pair.a, *pair.b, contact);
    DeliverTo(*pair.b, *pair.a, contact);
}

void PhysicsWorld::DeliverTo(Collider& self, Collider& other, Contact contact) {
    core::GameObject& object = self.GetGameObject();
    if (object.IsDestroyPending()) {
        return;
    }
    // By index: a hook may add components to the object.
    const auto& components = object.Components();
    for (std::size_t k = 0; k < components.size(); ++k) {
        core::Component& component = *components[k];
        if (component.IsDestroyPending()) {
            continue;
        }
        switch (contact) {
            case Contact::Enter:
                component.OnTriggerEnter(other);
                break;
            case Contact::Stay:
                component.OnTriggerStay(other);
                break;
            case Contact::Exit:
                component.OnTriggerExit(other);
                break;
        }
    }
}

}  // namespace engine::physics
