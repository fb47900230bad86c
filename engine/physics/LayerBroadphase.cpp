/*
 * Finds candidate pairs by keeping each proxy as a leaf in one tree and searching the trees its
 * mask names when it is created, refiltered or moved out of its leaf. New pairs enter the cache at
 * once, while pairs that drift apart stay until calculateOverlappingPairs compares their leaves.
 * `stage` and `leaf` on the proxy say where it sits; `_filled`, `_moved` and `_needsCleanup` limit
 * searching, balancing and pair checks to where there is work. Proxies are cast down to
 * btDbvtProxy unchecked, so they must come from createProxy here.
 */
#include "engine/physics/LayerBroadphase.h"

#include <bit>
#include <new>

namespace engine::physics {

namespace {

btDbvtProxy& ProxyOf(const btDbvtNode& leaf) {
    return *static_cast<btDbvtProxy*>(leaf.data);
}

// Adds a pair for every two overlapping leaves that a tree search meets.
class PairCollector final : public btDbvt::ICollide {
public:
    explicit PairCollector(btOverlappingPairCache& pairs) : _pairs(&pairs) {}
    void Process(const btDbvtNode* a, const btDbvtNode* b) override {
        // A proxy that meets its own layer finds its own leaf in the search, which must not become
        // a pair.
        if (a != b) {
            _pairs->addOverlappingPair(&ProxyOf(*a), &ProxyOf(*b));
        }
    }

private:
    btOverlappingPairCache* _pairs;
};

// Hands every leaf that a tree search meets to a broadphase callback.
class LeafCollector final : public btDbvt::ICollide {
public:
    explicit LeafCollector(btBroadphaseAabbCallback& callback) : _callback(&callback) {}
    void Process(const btDbvtNode* leaf) override { _callback->process(&ProxyOf(*leaf)); }

private:
    btBroadphaseAabbCallback* _callback;
};

}  // namespace

LayerBroadphase::LayerBroadphase() = default;

LayerBroadphase::~LayerBroadphase() = default;

// The lowest set bit picks the tree: group 32 (bit 5) gives tree 5, and group 0 gives the last
// one, tree 32.
int LayerBroadphase::TreeOf(int group) {
    return group == 0 ? kTreeCount - 1 : std::countr_zero(static_cast<unsigned>(group));
}

void LayerBroadphase::Insert(btDbvtProxy& proxy, const btDbvtVolume& volume) {
    btDbvt& tree = _trees[static_cast<std::size_t>(proxy.stage)];
    proxy.leaf = tree.insert(volume, &proxy);
    _filled |= std::uint64_t{1} << proxy.stage;
    _moved[static_cast<std::size_t>(proxy.stage)] = true;
}

void LayerBroadphase::Remove(btDbvtProxy& proxy) {
    btDbvt& tree = _trees[static_cast<std::size_t>(proxy.stage)];
    tree.remove(proxy.leaf);
    // Clearing the bit with the last leaf keeps Search from visiting an empty tree.
    if (tree.empty()) {
        _filled &= ~(std::uint64_t{1} << proxy.stage);
    }
}

void LayerBroadphase::Search(btDbvtProxy& proxy) {
    PairCollector collector(_pairs);
    // The mask has 32 bits, so bit 32, the tree of group 0, is never among those met. With mask
    // 0b101 and only trees 0 and 1 filled, just tree 0 is searched.
    const std::uint64_t met = static_cast<unsigned>(proxy.m_collisionFilterMask) & _filled;
    // Each round takes the lowest set bit as the tree's index, then clears it.
    for (std::uint64_t bits = met; bits != 0; bits &= bits - 1) {
        btDbvt& tree = _trees[static_cast<std::size_t>(std::countr_zero(bits))];
        tree.collideTTpersistentStack(tree.m_root, proxy.leaf, collector);
    }
}

void LayerBroadphase::SetFilter(btBroadphaseProxy& proxy, int group, int mask, bool always,
                                btDispatcher& dispatcher) {
    // An unchanged filter keeps its pairs, unless `always` asks for them to be built afresh.
    if (!always && proxy.m_collisionFilterGroup == group && proxy.m_collisionFilterMask == mask) {
        return;
    }
    auto& own = static_cast<btDbvtProxy&>(proxy);
    own.m_collisionFilterGroup = group;
    own.m_collisionFilterMask = mask;
    // The cache applies the filter only when a pair is added, so pairs made under the old filter
    // have to go here.
    _pairs.removeOverlappingPairsContainingProxy(&own, &dispatcher);
    // With group 0 the proxy stays in its layer's tree, where searches still reach it but the
    // cache's filter refuses the pair. Returning to the same layer then needs no tree change.
    if (group != 0 && TreeOf(group) != own.stage) {
        // Copied, not referenced, because Remove frees the leaf that holds it.
        const btDbvtVolume volume = own.leaf->volume;
        Remove(own);
        own.stage = TreeOf(group);
        Insert(own, volume);
    }
    if (mask != 0) {
        Search(own);
    }
}

btBroadphaseProxy* LayerBroadphase::createProxy(const btVector3& aabbMin, const btVector3& aabbMax,
                                                int /*shapeType*/, void* userPtr, int group,
                                                int mask, btDispatcher* /*dispatcher*/) {
    auto* proxy = new (btAlignedAlloc(sizeof(btDbvtProxy), 16))
        btDbvtProxy(aabbMin, aabbMax, userPtr, group, mask);
    // The pair cache hashes pairs by these ids, so no two live proxies may share one.
    proxy->m_uniqueId = ++_lastId;
    proxy->stage = TreeOf(group);
    Insert(*proxy, btDbvtVolume::FromMM(aabbMin, aabbMax));
    if (mask != 0) {
        Search(*proxy);
    }
    return proxy;
}

void LayerBroadphase::destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) {
    auto* own = static_cast<btDbvtProxy*>(proxy);
    Remove(*own);
    // Pairs hold bare proxy pointers, so they must leave the cache before the proxy's memory is
    // freed.
    _pairs.removeOverlappingPairsContainingProxy(own, dispatcher);
    own->~btDbvtProxy();
    btAlignedFree(own);
}

void LayerBroadphase::setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin,
                              const btVector3& aabbMax, btDispatcher* /*dispatcher*/) {
    auto& own = *static_cast<btDbvtProxy*>(proxy);
    // The exact bounds are stored even when the leaf stays as it is; getAabb returns these, while
    // pairs are judged by the looser leaf volumes.
    own.m_aabbMin = aabbMin;
    own.m_aabbMax = aabbMax;
    btDbvtVolume volume = btDbvtVolume::FromMM(aabbMin, aabbMax);
    if (own.leaf->volume.Contain(volume)) {
        return;  // still inside its leaf, which is a little larger than the bounds
    }
    // The margin is added after the containment test, so the next small moves fit inside the leaf
    // and cost neither a tree update nor a search.
    volume.Expand(btVector3(gDbvtMargin, gDbvtMargin, gDbvtMargin));
    _trees[static_cast<std::size_t>(own.stage)].update(own.leaf, volume);
    _moved[static_cast<std::size_t>(own.stage)] = true;
    // Only a changed leaf can part an existing pair, so this is the one place that asks for the
    // pair check.
    _needsCleanup = true;
    if (own.m_collisionFilterMask != 0) {
        Search(own);
    }
}

void LayerBroadphase::getAabb(btBroadphaseProxy* proxy, btVector3& aabbMin,
                              btVector3& aabbMax) const {
    aabbMin = proxy->m_aabbMin;
    aabbMax = proxy->m_aabbMax;
}

void LayerBroadphase::rayTest(const btVector3& rayFrom, const btVector3& rayTo,
                              btBroadphaseRayCallback& callback, const btVector3& /*aabbMin*/,
                              const btVector3& /*aabbMax*/) {
    LeafCollector collector(callback);
    // Queries go through all the trees, group 0 included, and leave any filtering to the callback.
    for (const btDbvt& tree : _trees) {
        btDbvt::rayTest(tree.m_root, rayFrom, rayTo, collector);
    }
}

void LayerBroadphase::aabbTest(const btVector3& aabbMin, const btVector3& aabbMax,
                               btBroadphaseAabbCallback& callback) {
    LeafCollector collector(callback);
    const btDbvtVolume volume = btDbvtVolume::FromMM(aabbMin, aabbMax);
    for (const btDbvt& tree : _trees) {
        tree.collideTV(tree.m_root, volume, collector);
    }
}

void LayerBroadphase::calculateOverlappingPairs(btDispatcher* dispatcher) {
    for (std::size_t i = 0; i < _trees.size(); ++i) {
        // Balancing is spread over steps: a moved tree of 250 leaves gets 1 + 250 / 100 = 3
        // passes, an untouched one none.
        if (_moved[i]) {
            // A pass per hundred leaves, as Bullet's own broadphase does.
            _trees[i].optimizeIncremental(1 + _trees[i].m_leaves / 100);
            _moved[i] = false;
        }
    }
    if (!_needsCleanup) {
        return;
    }
    _needsCleanup = false;
    btBroadphasePairArray& pairs = _pairs.getOverlappingPairArray();
    // `i` advances only past a pair that is kept, since a removal puts another pair at the same
    // index.
    for (int i = 0; i < pairs.size();) {
        btBroadphaseProxy* a = pairs[i].m_pProxy0;
        btBroadphaseProxy* b = pairs[i].m_pProxy1;
        if (Intersect(static_cast<btDbvtProxy*>(a)->leaf->volume,
                      static_cast<btDbvtProxy*>(b)->leaf->volume)) {
            ++i;
        } else {
            _pairs.removeOverlappingPair(a, b, dispatcher);  // the last pair takes its place
        }
    }
}

btOverlappingPairCache* LayerBroadphase::getOverlappingPairCache() {
    return &_pairs;
}

const btOverlappingPairCache* LayerBroadphase::getOverlappingPairCache() const {
    return &_pairs;
}

void LayerBroadphase::getBroadphaseAabb(btVector3& aabbMin, btVector3& aabbMax) const {
    bool any = false;
    btDbvtVolume bounds = btDbvtVolume::FromCR(btVector3(0, 0, 0), 0);
    for (const btDbvt& tree : _trees) {
        if (tree.m_root) {
            // The first filled tree replaces the starting box instead of merging with it, or the
            // origin would always be included: one tree spanning 5 to 6 gives 5 to 6, not 0 to 6.
            // With no leaves at all, the result is an empty box at the origin.
            if (any) {
                Merge(bounds, tree.m_root->volume, bounds);
            } else {
                bounds = tree.m_root->volume;
            }
            any = true;
        }
    }
    aabbMin = bounds.Mins();
    aabbMax = bounds.Maxs();
}

}  // namespace engine::physics
