#pragma once

#include <array>
#include <cstdint>

#include <btBulletCollisionCommon.h>

namespace engine::physics {

/// The broadphase of a PhysicsWorld: a bounding-volume tree (Bullet's btDbvt) per collision layer,
/// so that a proxy whose bounds changed looks for pairs only in the trees of the layers it meets
/// (its filter mask); what meets nothing (group 0) sits in a tree of its own that no one searches.
/// Pairs go into Bullet's hashed pair cache, filtered by group and mask as Bullet does, and leave
/// it once the leaves of their proxies stop overlapping. A proxy keeps its tree while its filter
/// changes (parked: 0 and 0); only a change of layer moves it to another tree. Bounds change
/// within a tree, so setting them never allocates.
class LayerBroadphase final : public btBroadphaseInterface {
public:
    LayerBroadphase();
    ~LayerBroadphase() override;
    LayerBroadphase(const LayerBroadphase&) = delete;
    LayerBroadphase& operator=(const LayerBroadphase&) = delete;

    /// Gives `proxy` a filter (or, with `always`, the same one again, as for a new shape): its
    /// pairs go, and if the filter meets anything it looks for its pairs at once.
    void SetFilter(btBroadphaseProxy& proxy, int group, int mask, bool always,
                   btDispatcher& dispatcher);

    btBroadphaseProxy* createProxy(const btVector3& aabbMin, const btVector3& aabbMax,
                                   int shapeType, void* userPtr, int group, int mask,
                                   btDispatcher* dispatcher) override;
    void destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;
    void setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
                 btDispatcher* dispatcher) override;
    void getAabb(btBroadphaseProxy* proxy, btVector3& aabbMin, btVector3& aabbMax) const override;
    void rayTest(const btVector3& rayFrom, const btVector3& rayTo,
                 btBroadphaseRayCallback& callback, const btVector3& aabbMin,
                 const btVector3& aabbMax) override;
    void aabbTest(const btVector3& aabbMin, const btVector3& aabbMax,
                  btBroadphaseAabbCallback& callback) override;
    /// Drops the pairs whose leaves no longer overlap, and keeps the trees that changed balanced.
    void calculateOverlappingPairs(btDispatcher* dispatcher) override;
    btOverlappingPairCache* getOverlappingPairCache() override;
    const btOverlappingPairCache* getOverlappingPairCache() const override;
    void getBroadphaseAabb(btVector3& aabbMin, btVector3& aabbMax) const override;
    void printStats() override {}

private:
    // A tree per layer, and one for what meets nothing; a proxy's `stage` is the tree it is in.
    static constexpr int kTreeCount = 33;
    static int TreeOf(int group);
    void Insert(btDbvtProxy& proxy, const btDbvtVolume& volume);
    void Remove(btDbvtProxy& proxy);
    void Search(btDbvtProxy& proxy);

    btHashedOverlappingPairCache _pairs;
    std::array<btDbvt, kTreeCount> _trees;
    // Bit n set while tree n has leaves; trees with leaves that moved since the last step.
    std::uint64_t _filled = 0;
    std::array<bool, kTreeCount> _moved{};
    bool _needsCleanup = false;
    int _lastId = 0;
};

}  // namespace engine::physics
