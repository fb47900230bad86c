#pragma once

namespace engine::core {
class GameObject;
}

namespace FloeRunner {

/// How many penguins a level can have in use at once, so that the pool can make them before the
/// first tap and sailing makes none: every spot's crowd, and twice the most the ship's crowd can
/// reach (at the finish the platform's crowd fills up while the ship's is still in the air).
/// The ship is taken to meet every spot and gate of the level, in the order of their distance
/// along the track, and never to hold more than its maximum.
class CrowdDemand {
public:
    CrowdDemand() = delete;

    /// The penguins that `level` (its spots and gates, anywhere below it) can ask for at once
    /// with at most `maxOnShip` on the ship.
    static int ForLevel(const engine::core::GameObject& level, int maxOnShip);
    /// The crowds that `level` can make while a run sails: one for each crowd its objects can
    /// throw off the ship, and the one that lands at the finish.
    static int CrowdsForLevel(const engine::core::GameObject& level);
};

}  // namespace FloeRunner
