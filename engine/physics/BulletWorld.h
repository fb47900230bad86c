#pragma once

#include <cstddef>
#include <vector>

#include <btBulletDynamicsCommon.h>

namespace engine::physics {

/// The Bullet dynamics world under a PhysicsWorld. Bullet bounds every active object in every
/// step, and a bound that changes sends the broadphase looking for pairs; this world bounds only
/// what may have moved: the objects handed to Bound (once, in the next step) and the bodies
/// handed to StartMoving (in every step while they are awake). What meets nothing is never
/// handed over, so it never looks for pairs.
class BulletWorld final : public btDiscreteDynamicsWorld {
public:
    BulletWorld(btDispatcher& dispatcher, btBroadphaseInterface& broadphase,
                btConstraintSolver& solver, btCollisionConfiguration& configuration);

    /// Makes room for `objects` objects in the lists, so that stepping never grows them.
    void Reserve(std::size_t objects);
    /// Grows the work lists Bullet keeps from step to step (islands, solver bodies and contacts,
    /// manifolds, pairs), which it never shrinks, to what `bodies` awake bodies in contact need,
    /// by stepping a row of them once: a world that later grows to that size allocates nothing
    /// while it steps. Only for a world with nothing in it; the row leaves it again.
    void GrowWorkLists(int bodies);
    /// Bounds `object` again in the next step.
    void Bound(btCollisionObject& object);
    /// Bounds `body` in every step while it is awake, until StopMoving.
    void StartMoving(btRigidBody& body);
    void StopMoving(btRigidBody& body);
    /// Takes `body` off the list of bodies Bullet moves ahead, integrates and checks for sleep in
    /// every step, which it walks whether they are asleep or not (a parked body); Wake puts it
    /// back. It stays in the world, proxy and all.
    void Rest(btRigidBody& body);
    void Wake(btRigidBody& body);
    /// A dynamic `body` that meets nothing needs no contacts, islands or solver: this world moves
    /// it itself in each step, by its gravity, forces and velocities, as Bullet moves a body
    /// that touches nothing. Tighten hands it back to Bullet; Rest stops it.
    void Loosen(btRigidBody& body);
    void Tighten(btRigidBody& body);
    /// Takes `object` off every list (before it leaves the world).
    void Forget(btCollisionObject& object);

    void addCollisionObject(btCollisionObject* object, int group, int mask) override;
    void updateAabbs() override;
    /// As Bullet's, over the bodies it moves rather than every object: kinematic bodies are
    /// among them.
    void saveKinematicState(btScalar timeStep) override;

protected:
    void internalSingleStepSimulation(btScalar timeStep) override;

private:
    std::vector<btCollisionObject*> _stale;
    std::vector<btRigidBody*> _moving;
    std::vector<btRigidBody*> _loose;
};

}  // namespace engine::physics
