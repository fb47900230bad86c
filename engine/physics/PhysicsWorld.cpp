#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cstddef>

#include <btBulletCollisionCommon.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"

namespace engine::physics {

namespace {

PhysicsWorld* current = nullptr;

bool Before(std::uint64_t a1, std::uint64_t b1, std::uint64_t a2, std::uint64_t b2) {
    return a1 < a2 || (a1 == a2 && b1 < b2);
}

bool Wanted(const Collider& collider) {
    const core::GameObject& object = collider.GetGameObject();
    return collider.Enabled() && !collider.IsDestroyPending() && object.ActiveInHierarchy() &&
           !object.IsDestroyPending();
}

}  // namespace

PhysicsWorld::PhysicsWorld()
    : _configuration(std::make_unique<btDefaultCollisionConfiguration>()),
      _dispatcher(std::make_unique<btCollisionDispatcher>(_configuration.get())),
      _broadphase(std::make_unique<btDbvtBroadphase>()),
      _world(std::make_unique<btCollisionWorld>(_dispatcher.get(), _broadphase.get(),
                                                _configuration.get())) {}

PhysicsWorld::~PhysicsWorld() {
    for (Collider* collider : _colliders) {
        RemoveFromBullet(*collider);
        collider->_world = nullptr;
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

void PhysicsWorld::Register(Collider& collider) {
    collider._world = this;
    _colliders.push_back(&collider);
}

void PhysicsWorld::Unregister(Collider& collider, bool deliverExits) {
    RemoveFromBullet(collider);
    collider._world = nullptr;
    std::erase(_colliders, &collider);
    // Take the collider's pairs out first: an exit hook may destroy more colliders.
    std::vector<Pair> ended;
    std::erase_if(_pairs, [&](const Pair& pair) {
        if (pair.a == &collider || pair.b == &collider) {
            ended.push_back(pair);
            return true;
        }
        return false;
    });
    if (deliverExits) {
        for (const Pair& pair : ended) {
            Deliver(pair, Contact::Exit);
        }
    }
}

void PhysicsWorld::RemoveFromBullet(Collider& collider) {
    if (collider._inWorld) {
        _world->removeCollisionObject(collider._object.get());
        collider._inWorld = false;
    }
}

void PhysicsWorld::SyncCollider(Collider& collider) {
    const core::Transform& transform = collider.GetTransform();
    btCollisionShape& shape = collider.SyncShape(transform.LossyScale());
    btCollisionObject& object = *collider._object;
    if (object.getCollisionShape() != &shape) {
        object.setCollisionShape(&shape);
    }
    const glm::vec3 center = collider.WorldCenter();
    const glm::quat rotation = transform.Rotation();
    object.setWorldTransform(
        btTransform(btQuaternion(rotation.x, rotation.y, rotation.z, rotation.w),
                    btVector3(center.x, center.y, center.z)));
    if (!collider._inWorld) {
        // Explicit groups: Bullet's defaults would drop pairs of static objects with others.
        _world->addCollisionObject(&object, btBroadphaseProxy::AllFilter,
                                   btBroadphaseProxy::AllFilter);
        collider._inWorld = true;
    }
}

void PhysicsWorld::CollectPairs() {
    _current.clear();
    const int manifolds = _dispatcher->getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* manifold = _dispatcher->getManifoldByIndexInternal(i);
        auto* a = static_cast<Collider*>(manifold->getBody0()->getUserPointer());
        auto* b = static_cast<Collider*>(manifold->getBody1()->getUserPointer());
        if (!a || !b || a == b || (!a->_isTrigger && !b->_isTrigger) ||
            &a->GetGameObject() == &b->GetGameObject()) {
            continue;
        }
        bool touching = false;
        for (int p = 0; p < manifold->getNumContacts() && !touching; ++p) {
            touching = manifold->getContactPoint(p).getDistance() < 0.0f;
        }
        if (!touching) {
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

void PhysicsWorld::StepPhysics(float /*step*/) {
    for (Collider* collider : _colliders) {
        if (Wanted(*collider)) {
            SyncCollider(*collider);
        } else {
            RemoveFromBullet(*collider);
        }
    }
    // Bullet keeps contact points from step to step and only re-measures them, which goes stale
    // when a shape changes size; start every step from fresh contacts instead.
    for (int i = 0; i < _dispatcher->getNumManifolds(); ++i) {
        _dispatcher->getManifoldByIndexInternal(i)->clearManifold();
    }
    _world->performDiscreteCollisionDetection();
    CollectPairs();

    // Merge the sorted pairs of the last step with this step's; hooks may add colliders but
    // cannot free any (that waits for the end of the frame), so the pointers stay good.
    _merged.clear();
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
