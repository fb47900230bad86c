#pragma once

#include "game/ice/Geyser.h"

namespace floerunner::bot {

/// What a player reads off a geyser's markers: where it is in its cycle, and so how far its hit
/// zone reaches at any time ahead. The cycle after the one under way is always the same: a
/// rising zone over the prepare time, the full zone for the eruption, a shrinking one over a
/// fifth of the cooldown, then none for the rest of it.
class GeyserClock {
public:
    /// The phase as the geyser shows it now.
    struct Phase {
        FloeRunner::Geyser::GeyserStatus status = FloeRunner::Geyser::GeyserStatus::Disabled;
        /// Progress through the phase, 0 to 1 (below 0 while a start delay lasts).
        float progress = 0.0f;
        /// Reach of the hit zone now, in world units; 0 when it is off.
        float radiusNow = 0.0f;
        /// Reach of the full hit zone, in world units.
        float fullRadius = 0.0f;
        /// Phase lengths in seconds.
        float prepareTime = 1.0f;
        float emissionTime = 5.0f;
        float cooldownTime = 5.0f;
        /// It can still hit the ship in this run.
        bool canHit = false;
    };

    GeyserClock() = default;
    explicit GeyserClock(const Phase& phase) : _phase(phase) {}

    /// The widest reach of the hit zone between `from` and `to` seconds from now (from <= to),
    /// in world units; 0 when it cannot hit in that time.
    float MostReach(float from, float to) const;

private:
    Phase _phase;
};

}  // namespace floerunner::bot
