#pragma once

#include <BulletCollision/CollisionDispatch/btActivatingCollisionAlgorithm.h>
#include <btBulletCollisionCommon.h>

namespace engine::physics {

/// Bullet's algorithm for two boxes when one of them is a trigger. A trigger only asks whether
/// the two touch, so this one runs the separating-axis test and, while the boxes overlap, keeps
/// one contact point whose depth is the smallest overlap along a face; Bullet's own box-box
/// algorithm works out a whole contact patch, which no one reads for a trigger.
class TriggerBoxAlgorithm final : public btActivatingCollisionAlgorithm {
public:
    /// Made for each new pair of boxes: this algorithm when either box has no contact response,
    /// else the one `solid` makes.
    class CreateFunc final : public btCollisionAlgorithmCreateFunc {
    public:
        explicit CreateFunc(btCollisionAlgorithmCreateFunc& solid) : _solid(solid) {}
        btCollisionAlgorithm* CreateCollisionAlgorithm(
            btCollisionAlgorithmConstructionInfo& info, const btCollisionObjectWrapper* body0,
            const btCollisionObjectWrapper* body1) override;

    private:
        btCollisionAlgorithmCreateFunc& _solid;
    };

    TriggerBoxAlgorithm(const btCollisionAlgorithmConstructionInfo& info,
                        const btCollisionObjectWrapper* body0,
                        const btCollisionObjectWrapper* body1);
    ~TriggerBoxAlgorithm() override;
    TriggerBoxAlgorithm(const TriggerBoxAlgorithm&) = delete;
    TriggerBoxAlgorithm& operator=(const TriggerBoxAlgorithm&) = delete;

    void processCollision(const btCollisionObjectWrapper* body0,
                          const btCollisionObjectWrapper* body1, const btDispatcherInfo& info,
                          btManifoldResult* result) override;
    btScalar calculateTimeOfImpact(btCollisionObject*, btCollisionObject*, const btDispatcherInfo&,
                                   btManifoldResult*) override {
        return 1.0f;
    }
    void getAllContactManifolds(btManifoldArray& manifolds) override;

    /// How deep box `a` reaches into box `b` along the face normal where the overlap is least
    /// (its direction, from `b` toward `a`, in `normal`); 0 or less when an axis separates them.
    static btScalar Overlap(const btTransform& a, const btVector3& halfA, const btTransform& b,
                            const btVector3& halfB, btVector3& normal);

private:
    btPersistentManifold* _manifold = nullptr;
};

}  // namespace engine::physics
