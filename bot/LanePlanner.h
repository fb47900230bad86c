#pragma once

#include <vector>

#include "bot/TrackObject.h"

namespace floerunner::bot {

/// Plans the ship's lanes for the rest of a run. The objects ahead are taken in the order the
/// ship meets them and gathered into stretches whose triggers lie too close together along the
/// track for a lane change between them; each stretch is sailed in one of a few lanes across
/// the road. A dynamic programme over the stretches picks the lanes that lose the fewest lives
/// to icebergs, then bring the most penguins to the finish (a gate multiplies what is on board,
/// so what comes before it counts), then meet the fewest geysers, then move the least.
class LanePlanner {
public:
    /// The rules of the run that the plan follows.
    struct Rules {
        /// The road spans -roadWidth to roadWidth across.
        float roadWidth = 3.0f;
        /// Lanes across the road, edges included.
        int lanes = 13;
        /// Ship speed along the track, in units per second.
        float speed = 1.0f;
        /// Seconds that a lane change takes once asked for.
        float changeTime = 0.25f;
        /// Half the width and half the length of the empty ship; a full one is twice as wide.
        float shipHalfWidth = 0.5f;
        float shipHalfLength = 1.2f;
        /// The most penguins on board.
        int maxCrowd = 100;
        /// Shares of the crowd lost to a hard and a glancing iceberg hit and to a geyser.
        float hardDrop = 0.5f;
        float softDrop = 0.33f;
        float geyserDrop = 0.25f;
    };

    /// Where the ship is as a plan is made.
    struct Situation {
        /// Along the track.
        float shipZ = 0.0f;
        /// The lane last asked for, across the road.
        float shipX = 0.0f;
        /// Penguins on board.
        int crowd = 0;
        /// Seconds of a frame: a lane change is asked for over a few of them.
        float frameTime = 1.0f / 60.0f;
    };

    /// One stretch of the track, sailed in one lane.
    struct Leg {
        /// The stretch along the track, from where the ship first can touch its first object
        /// to where it last can touch its last one.
        float zFrom = 0.0f;
        float zTo = 0.0f;
        /// The lane across the road.
        float x = 0.0f;
    };

    /// The lanes for the rest of the run.
    struct Plan {
        std::vector<Leg> legs;

        /// The lane for the ship at `z`: that of the first leg not yet behind it; `fallback`
        /// once every leg is.
        float LaneAt(float z, float fallback) const;
    };

    explicit LanePlanner(const Rules& rules) : _rules(rules) {}

    const Rules& GetRules() const { return _rules; }
    /// The plan from `now` over `ahead` (in any order), for the next 64 stretches at most. A
    /// stretch that the ship is already too close to for a change keeps the lane last asked for.
    Plan Make(const std::vector<TrackObject>& ahead, const Situation& now) const;

private:
    struct Score;
    struct Stretch;

    /// The objects gathered into stretches along the track.
    std::vector<Stretch> Gather(const std::vector<TrackObject>& ahead, float changeDistance) const;
    /// `score` after sailing `stretch` in lane `x`.
    Score Sail(const Stretch& stretch, float x, Score score, const Situation& now) const;
    /// Half the ship's width with `crowd` penguins on board.
    float HalfWidth(int crowd) const;

    Rules _rules;
};

}  // namespace floerunner::bot
