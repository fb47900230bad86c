#include "bot/LanePlanner.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace floerunner::bot {

namespace {

using Kind = TrackObject::Kind;

// What the bot cannot see exactly: the ship turns as it changes lanes, its width follows the
// crowd with a lag, and a geyser's phase is read a frame at a time. Hazards get a berth of
// these, marks are aimed at with them to spare.
constexpr float kSideBerth = 0.3f;
constexpr float kTrackBerth = 0.3f;
constexpr float kTimeBerth = 0.3f;
// Stretches planned at a time: more than a shipped level holds, and the rest is planned on the
// way, so that a level of any size costs a bounded time per plan.
constexpr std::size_t kHorizon = 64;
// Frames that a lane change takes to ask for (a flick and its release, twice for a long one),
// and the seconds that the ship takes to straighten up after it.
constexpr float kChangeFrames = 4.0f;
constexpr float kStraightening = 0.15f;

}  // namespace

struct LanePlanner::Score {
    int icebergHits = 0;
    int crowd = 0;
    int geyserHits = 0;
    /// Sideways travel, in world units.
    float moved = 0.0f;
    bool reachable = false;

    bool Beats(const Score& o) const {
        if (reachable != o.reachable) {
            return reachable;
        }
        if (icebergHits != o.icebergHits) {
            return icebergHits < o.icebergHits;
        }
        if (crowd != o.crowd) {
            return crowd > o.crowd;
        }
        if (geyserHits != o.geyserHits) {
            return geyserHits < o.geyserHits;
        }
        return moved < o.moved;
    }
};

struct LanePlanner::Stretch {
    float zFrom = 0.0f;
    float zTo = 0.0f;
    /// In the order the ship meets them.
    std::vector<TrackObject> objects;
};

float LanePlanner::Plan::LaneAt(float z, float fallback) const {
    for (const Leg& leg : legs) {
        if (leg.zTo >= z) {
            return leg.x;
        }
    }
    return fallback;
}

float LanePlanner::HalfWidth(int crowd) const {
    const float fill =
        _rules.maxCrowd > 0
            ? std::clamp(static_cast<float>(crowd) / static_cast<float>(_rules.maxCrowd), 0.0f,
                         1.0f)
            : 0.0f;
    return _rules.shipHalfWidth * (1.0f + fill);
}

std::vector<LanePlanner::Stretch> LanePlanner::Gather(const std::vector<TrackObject>& ahead,
                                                      float changeDistance) const {
    const float reach = _rules.shipHalfLength + kTrackBerth;
    std::vector<TrackObject> sorted = ahead;
    std::sort(sorted.begin(), sorted.end(), [](const TrackObject& a, const TrackObject& b) {
        return a.z - a.depth < b.z - b.depth;
    });
    std::vector<Stretch> stretches;
    for (const TrackObject& o : sorted) {
        const float from = o.z - o.depth - reach;
        const float to = o.z + o.depth + reach;
        if (stretches.empty() || from >= stretches.back().zTo + changeDistance) {
            stretches.push_back(Stretch{from, to, {}});
        }
        Stretch& last = stretches.back();
        last.zTo = std::max(last.zTo, to);
        last.objects.push_back(o);
    }
    return stretches;
}

LanePlanner::Score LanePlanner::Sail(const Stretch& stretch, float x, Score score,
                                     const Situation& now) const {
    const float reach = _rules.shipHalfLength + kTrackBerth;
    const float speed = std::max(_rules.speed, 1e-3f);
    int most = score.crowd;
    for (const TrackObject& o : stretch.objects) {
        const float dx = std::abs(x - o.x);
        const float berth = HalfWidth(most) + kSideBerth;
        switch (o.kind) {
            case Kind::Spot:
                if (dx < o.reach + _rules.shipHalfWidth - kSideBerth) {
                    score.crowd = std::min(_rules.maxCrowd, score.crowd + std::max(o.value, 0));
                }
                break;
            case Kind::Gate:
                if (dx < o.reach + _rules.shipHalfWidth - kSideBerth) {
                    const std::int64_t gain = std::int64_t{score.crowd} * o.value;
                    score.crowd += static_cast<int>(
                        std::clamp<std::int64_t>(gain, 0, _rules.maxCrowd - score.crowd));
                }
                break;
            case Kind::Iceberg:
                if (dx < o.reach + berth) {
                    ++score.icebergHits;
                    const float drop =
                        o.alwaysHard || dx <= o.middle ? _rules.hardDrop : _rules.softDrop;
                    score.crowd -= static_cast<int>(drop * static_cast<float>(score.crowd));
                }
                break;
            case Kind::Geyser: {
                const float from = (o.z - o.depth - reach - now.shipZ) / speed - kTimeBerth;
                const float to = (o.z + o.depth + reach - now.shipZ) / speed + kTimeBerth;
                const float zone = o.clock.MostReach(std::max(from, 0.0f), std::max(to, 0.0f));
                if (zone > 0.0f && dx < zone + berth) {
                    ++score.geyserHits;
                    score.crowd -=
                        static_cast<int>(_rules.geyserDrop * static_cast<float>(score.crowd));
                }
                break;
            }
        }
        most = std::max(most, score.crowd);
    }
    return score;
}

LanePlanner::Plan LanePlanner::Make(const std::vector<TrackObject>& ahead,
                                    const Situation& now) const {
    const float changeDistance =
        _rules.speed * (_rules.changeTime + kChangeFrames * now.frameTime + kStraightening);
    std::vector<Stretch> stretches = Gather(ahead, changeDistance);
    if (stretches.size() > kHorizon) {
        stretches.resize(kHorizon);
    }
    Plan plan;
    if (stretches.empty()) {
        return plan;
    }
    std::vector<float> lanes;
    const int count = std::max(_rules.lanes, 2);
    for (int i = 0; i < count; ++i) {
        lanes.push_back(-_rules.roadWidth + 2.0f * _rules.roadWidth * static_cast<float>(i) /
                                                static_cast<float>(count - 1));
    }

    // best[s][j]: the best way to have sailed stretches 0..s with stretch s in lane xs[s][j],
    // reached from lane from[s][j] of the stretch before.
    const std::size_t n = stretches.size();
    std::vector<std::vector<float>> xs(n, lanes);
    if (stretches.front().zFrom - changeDistance <= now.shipZ) {
        xs.front() = {now.shipX};
    }
    std::vector<std::vector<Score>> best(n);
    std::vector<std::vector<std::size_t>> from(n);
    Score start;
    start.crowd = now.crowd;
    start.reachable = true;
    for (std::size_t s = 0; s < n; ++s) {
        const std::vector<float>& before = s == 0 ? std::vector<float>{now.shipX} : xs[s - 1];
        best[s].assign(xs[s].size(), Score{});
        from[s].assign(xs[s].size(), 0);
        for (std::size_t j = 0; j < xs[s].size(); ++j) {
            for (std::size_t i = 0; i < before.size(); ++i) {
                Score score = s == 0 ? start : best[s - 1][i];
                if (!score.reachable) {
                    continue;
                }
                score.moved += std::abs(xs[s][j] - before[i]);
                score = Sail(stretches[s], xs[s][j], score, now);
                if (score.Beats(best[s][j])) {
                    best[s][j] = score;
                    from[s][j] = i;
                }
            }
        }
    }

    std::size_t lane = 0;
    for (std::size_t j = 1; j < best[n - 1].size(); ++j) {
        if (best[n - 1][j].Beats(best[n - 1][lane])) {
            lane = j;
        }
    }
    plan.legs.resize(n);
    for (std::size_t s = n; s-- > 0;) {
        plan.legs[s] = Leg{stretches[s].zFrom, stretches[s].zTo, xs[s][lane]};
        lane = from[s][lane];
    }
    return plan;
}

}  // namespace floerunner::bot
