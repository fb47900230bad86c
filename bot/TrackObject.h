#pragma once

#include <cstdint>
#include <string>

#include "bot/GeyserClock.h"

namespace floerunner::bot {

/// One thing on the track as the bot sees it, in world units (x across the road, z along it).
struct TrackObject {
    enum class Kind : std::uint8_t {
        /// A pickup spot: `value` penguins come on board.
        Spot,
        /// A multiplier gate: the crowd gains itself times `value`.
        Gate,
        /// An iceberg that hits: a life and a share of the crowd.
        Iceberg,
        /// A geyser: a share of the crowd while its hit zone reaches the ship.
        Geyser,
    };

    Kind kind = Kind::Spot;
    /// The object's name in the level, for the hits' record.
    std::string name;
    /// Centre of its trigger.
    float x = 0.0f;
    float z = 0.0f;
    /// Half its trigger's width across the road; a geyser's full hit zone radius.
    float reach = 0.0f;
    /// Half its trigger's length along the road.
    float depth = 0.0f;
    /// Penguins of a spot, a gate's value.
    int value = 0;
    /// An iceberg that hits hard wherever it is touched (an invincible one).
    bool alwaysHard = false;
    /// Half the width of an iceberg's middle, where a touch is a hard hit.
    float middle = 0.0f;
    /// A geyser's cycle.
    GeyserClock clock;
};

}  // namespace floerunner::bot
