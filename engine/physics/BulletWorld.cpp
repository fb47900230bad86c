#include "engine/physics/BulletWorld.h"

#include <algorithm>
#include <memory>

namespace engine::physics {

namespace {

// Marks (in the third user index) the lists an object is on.
constexpr int kStale = 1;
constexpr int kMoving = 2;
constexpr int kResting = 4;
constexpr int kLoose = 8;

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

// Takes `object` off `list` if the mark says it is there; whether it was.
template <class T>
bool Take(std::vector<T*>& list, T& object, int mark) {
    if ((object.getUserIndex3() & mark) == 0) {
        return false;
    }
    Unmark(object, mark);
    std::erase(list, &object);
    return true;
}

}  // namespace

BulletWorld::BulletWorld(btDispatcher& dispatcher, btBroadphaseInterface& broadphase,
                         btConstraintSolver& solver, btCollisionConfiguration& configuration)
    : btDiscreteDynamicsWorld(&dispatcher, &broadphase, &solver, &configuration) {}

void BulletWorld::Reserve(std::size_t objects) {
    _stale.reserve(objects);
    _moving.reserve(objects);
    _loose.reserve(objects);
}

void BulletWorld::GrowWorkLists(int bodies) {
    // Each box pressed a little into the next: one island, a manifold of four contacts between
    // neighbours.
    btBoxShape box(btVector3(0.5f, 0.5f, 0.5f));
    btVector3 inertia(0.0f, 0.0f, 0.0f);
    box.calculateLocalInertia(1.0f, inertia);
    std::vector<std::unique_ptr<btRigidBody>> row;
    row.reserve(static_cast<std::size_t>(std::max(bodies, 0)));
    Reserve(row.capacity());
    for (int i = 0; i < bodies; ++i) {
        btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, &box, inertia);
        info.m_startWorldTransform.setIdentity();
        info.m_startWorldTransform.setOrigin(btVector3(0.9f * static_cast<float>(i), 0.0f, 0.0f));
        row.push_back(std::make_unique<btRigidBody>(info));
        addRigidBody(row.back().get(), 1, 1);
        StartMoving(*row.back());
    }
    const float step = 1.0f / 60.0f;
    stepSimulation(step, 0, step);
    for (const auto& body : row) {
        Forget(*body);
        removeRigidBody(body.get());
    }
}

void BulletWorld::Bound(btCollisionObject& object) {
    Put(_stale, object, kStale);
}

void BulletWorld::StartMoving(btRigidBody& body) {
    Put(_moving, body, kMoving);
}

void BulletWorld::StopMoving(btRigidBody& body) {
    Take(_moving, body, kMoving);
}

void BulletWorld::Rest(btRigidBody& body) {
    Take(_loose, body, kLoose);
    if ((body.getUserIndex3() & kResting) == 0) {
        body.setUserIndex3(body.getUserIndex3() | kResting);
        m_nonStaticRigidBodies.remove(&body);
    }
}

void BulletWorld::Wake(btRigidBody& body) {
    if ((body.getUserIndex3() & kResting) != 0) {
        Unmark(body, kResting);
        // The list once held it, and Bullet never shrinks a list: no allocation.
        m_nonStaticRigidBodies.push_back(&body);
    }
}

void BulletWorld::Loosen(btRigidBody& body) {
    Rest(body);
    Put(_loose, body, kLoose);
    // Marked static, Bullet leaves it out of its islands, so its solver never sees it either.
    body.setCollisionFlags(body.getCollisionFlags() | btCollisionObject::CF_STATIC_OBJECT);
}

void BulletWorld::Tighten(btRigidBody& body) {
    if (Take(_loose, body, kLoose)) {
        body.setCollisionFlags(body.getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT);
    }
    Wake(body);
}

void BulletWorld::Forget(btCollisionObject& object) {
    if (btRigidBody* body = btRigidBody::upcast(&object)) {
        Take(_moving, *body, kMoving);
        Take(_loose, *body, kLoose);
    }
    Take(_stale, object, kStale);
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

void BulletWorld::internalSingleStepSimulation(btScalar timeStep) {
    btDiscreteDynamicsWorld::internalSingleStepSimulation(timeStep);
    // As Bullet's solver and integration take a body that touches nothing: the forces change
    // the velocities, then the velocities move it.
    for (btRigidBody* body : _loose) {
        const btVector3 velocity =
            body->getLinearVelocity() +
            (body->getGravity() + body->getTotalForce() * body->getInvMass()) * timeStep;
        const btVector3 angularVelocity =
            body->getAngularVelocity() +
            body->getInvInertiaTensorWorld() * body->getTotalTorque() * timeStep;
        body->setLinearVelocity(velocity);
        body->setAngularVelocity(angularVelocity);
        btTransform next;
        btTransformUtil::integrateTransform(body->getCenterOfMassTransform(), velocity,
                                            angularVelocity, timeStep, next);
        body->proceedToTransform(next);
        body->clearForces();
    }
}

void BulletWorld::saveKinematicState(btScalar timeStep) {
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
        btRigidBody& body = *m_nonStaticRigidBodies[i];
        if (body.getActivationState() != ISLAND_SLEEPING && body.isKinematicObject()) {
            body.saveKinematicState(timeStep);
        }
    }
}

}  // namespace engine::physics
