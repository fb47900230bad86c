/*
 * Answers whether two boxes overlap when at least one has no contact response, and leaves pairs
 * where both respond to another algorithm. CreateFunc makes that choice when the pair's algorithm
 * is created. The constructor asks the dispatcher for a manifold, processCollision refills it on
 * each call with at most one point based on Overlap, and the destructor gives it back.
 */
#include "engine/physics/TriggerBoxAlgorithm.h"

#include <new>

namespace engine::physics {

namespace {

// Below this squared length the cross product of two edges is too short to be an axis: the edges
// are parallel and the face axes decide.
constexpr btScalar kParallelEdges = 1e-6f;

}  // namespace

btCollisionAlgorithm* TriggerBoxAlgorithm::CreateFunc::CreateCollisionAlgorithm(
    btCollisionAlgorithmConstructionInfo& info, const btCollisionObjectWrapper* body0,
    const btCollisionObjectWrapper* body1) {
    // Decided once per algorithm: changing a box's contact response later does not switch one that
    // already exists.
    if (body0->getCollisionObject()->hasContactResponse() &&
        body1->getCollisionObject()->hasContactResponse()) {
        return _solid.CreateCollisionAlgorithm(info, body0, body1);
    }
    void* memory = info.m_dispatcher1->allocateCollisionAlgorithm(sizeof(TriggerBoxAlgorithm));
    return new (memory) TriggerBoxAlgorithm(info, body0, body1);
}

TriggerBoxAlgorithm::TriggerBoxAlgorithm(const btCollisionAlgorithmConstructionInfo& info,
                                         const btCollisionObjectWrapper* body0,
                                         const btCollisionObjectWrapper* body1)
    : btActivatingCollisionAlgorithm(info, body0, body1) {
    const btCollisionObject* object0 = body0->getCollisionObject();
    const btCollisionObject* object1 = body1->getCollisionObject();
    // Without a manifold the pair does nothing: processCollision returns early and
    // getAllContactManifolds adds none.
    if (m_dispatcher->needsCollision(object0, object1)) {
        _manifold = m_dispatcher->getNewManifold(object0, object1);
    }
}

TriggerBoxAlgorithm::~TriggerBoxAlgorithm() {
    if (_manifold) {
        m_dispatcher->releaseManifold(_manifold);
    }
}

void TriggerBoxAlgorithm::processCollision(const btCollisionObjectWrapper* body0,
                                           const btCollisionObjectWrapper* body1,
                                           const btDispatcherInfo&, btManifoldResult* result) {
    if (!_manifold) {
        return;
    }
    // Must come before addContactPoint, which writes into the manifold held by the result.
    result->setPersistentManifold(_manifold);
    // Only whether they touch now counts: nothing is carried over from the last step.
    _manifold->clearManifold();
    const auto& box0 = static_cast<const btBoxShape&>(*body0->getCollisionShape());
    const auto& box1 = static_cast<const btBoxShape&>(*body1->getCollisionShape());
    btVector3 normal;
    const btScalar depth =
        Overlap(body0->getWorldTransform(), box0.getHalfExtentsWithMargin(),
                body1->getWorldTransform(), box1.getHalfExtentsWithMargin(), normal);
    if (depth > 0.0f) {
        // Bullet takes penetration as a negative distance and a normal pointing from the second
        // body to the first. The point is simply the second box's origin, as only its existence
        // matters.
        result->addContactPoint(normal, body1->getWorldTransform().getOrigin(), -depth);
    }
}

void TriggerBoxAlgorithm::getAllContactManifolds(btManifoldArray& manifolds) {
    if (_manifold) {
        manifolds.push_back(_manifold);
    }
}

// Tries the three face axes of each box, then up to nine edge pairs, and returns 0 at the first
// that separates them; exact touching counts as separate. For two aligned boxes of half size 1
// with b at x = 1.5, a's x axis gives 1 + 1 - 1.5 = 0.5, the least, and normal (-1, 0, 0). Read
// normal only when the result is positive, since an early return can leave it unset or half
// decided.
btScalar TriggerBoxAlgorithm::Overlap(const btTransform& a, const btVector3& halfA,
                                      const btTransform& b, const btVector3& halfB,
                                      btVector3& normal) {
    // Everything in a's frame: its axes are the unit vectors, r[i][j] is a_i . b_j, and an edge
    // axis a_i x b_j has components that are entries of r.
    const btMatrix3x3& basisA = a.getBasis();
    const btMatrix3x3 r = basisA.transposeTimes(b.getBasis());
    const btVector3 t = (b.getOrigin() - a.getOrigin()) * basisA;
    const btMatrix3x3 abs = r.absolute();

    btScalar least = BT_LARGE_FLOAT;
    for (int i = 0; i < 3; ++i) {
        const btScalar overlap = halfA[i] + halfB.dot(abs[i]) - btFabs(t[i]);
        if (overlap <= 0.0f) {
            return 0.0f;
        }
        if (overlap < least) {
            least = overlap;
            normal = basisA.getColumn(i) * (t[i] > 0.0f ? -1.0f : 1.0f);
        }
    }
    for (int j = 0; j < 3; ++j) {
        const btScalar along = t.dot(r.getColumn(j));
        const btScalar overlap = halfA.dot(abs.getColumn(j)) + halfB[j] - btFabs(along);
        if (overlap <= 0.0f) {
            return 0.0f;
        }
        if (overlap < least) {
            least = overlap;
            normal = b.getBasis().getColumn(j) * (along > 0.0f ? -1.0f : 1.0f);
        }
    }
    for (int i = 0; i < 3; ++i) {
        const int i1 = (i + 1) % 3;
        const int i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            // The squared length of the edges' cross product is 1 - r². For parallel edges it is
            // 0, and the test below would read 0 <= 0 and report overlapping boxes as separate.
            if (1.0f - r[i][j] * r[i][j] < kParallelEdges) {
                continue;
            }
            const int j1 = (j + 1) % 3;
            const int j2 = (j + 2) % 3;
            const btScalar reachA = halfA[i1] * abs[i2][j] + halfA[i2] * abs[i1][j];
            const btScalar reachB = halfB[j1] * abs[i][j2] + halfB[j2] * abs[i][j1];
            // Only the sign counts, so the axis needs no normalising, and this pass leaves least
            // and normal alone.
            if (reachA + reachB - btFabs(t[i2] * r[i1][j] - t[i1] * r[i2][j]) <= 0.0f) {
                return 0.0f;
            }
        }
    }
    return least;
}

}  // namespace engine::physics
