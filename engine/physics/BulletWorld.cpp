#include "engine/physics/BulletWorld.h"

#include <algorithm>

namespace engine::physics {

namespace {

// Marks (in the third user index) the lists an object is on.
constexpr int kStale = 1;
constexpr int kMoving = 2;

// Puts `object` on `list` unless the mark says it is there already.
template <class T>
void Put(std::vector<T*>& list, T& object, int mark) {
    if ((object.getUserIndex3() & mark) == 0) {
        object.setUserIndex3(object.getUserIndex3() | mark);
        list.push_back(&object);
    }
}

void Unmark(btCollisionObject& object, int mark) {
    object.setUserIndex3(object.getUserIndex3() & ~mark);
}

}  // namespace

BulletWorld::BulletWorld(btDispatcher& dispatcher, btBroadphaseInterface& broadphase,
                         btConstraintSolver& solver, btCollisionConfiguration& configuration)
    : btDiscreteDynamicsWorld(&dispatcher, &broadphase, &solver, &configuration) {}

void BulletWorld::Reserve(std::size_t objects) {
    _stale.reserve(objects);
    _moving.reserve(objects);
}

void BulletWorld::Bound(btCollisionObject& object) {
    Put(_stale, object, kStale);
}

void BulletWorld::StartMoving(btRigidBody& body) {
    Put(_moving, body, kMoving);
}

void BulletWorld::StopMoving(btRigidBody& body) {
    if ((body.getUserIndex3() & kMoving) != 0) {
        Unmark(body, kMoving);
        std::erase(_moving, &body);
    }
}

void BulletWorld::Forget(btCollisionObject& object) {
    if (btRigidBody* body = btRigidBody::upcast(&object)) {
        StopMoving(*body);
    }
    if ((object.getUserIndex3() & kStale) != 0) {
        std::erase(_stale, &object);
    }
    object.setUserIndex3(0);
}

void BulletWorld::addCollisionObject(btCollisionObject* object, int group, int mask) {
    object->setUserIndex3(0);
    btDiscreteDynamicsWorld::addCollisionObject(object, group, mask);
}

void BulletWorld::updateAabbs() {
    for (btRigidBody* body : _moving) {
        if (body->isActive()) {
            updateSingleAabb(body);
        }
    }
    for (btCollisionObject* object : _stale) {
        updateSingleAabb(object);
        Unmark(*object, kStale);
    }
    _stale.clear();
}

}  // namespace engine::physics
