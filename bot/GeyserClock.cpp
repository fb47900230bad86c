#include "bot/GeyserClock.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace floerunner::bot {

namespace {

using Status = FloeRunner::Geyser::GeyserStatus;

// The closing takes this share of the cooldown and the wait after it the rest (Geyser.cpp).
constexpr float kClosingShare = 0.2f;

// A stretch of the cycle over which the reach goes linearly from `from` to `to`.
struct Stretch {
    float length;
    float from;
    float to;
};

// The reach at `p` of the rise (Geyser::Size).
float Rising(const GeyserClock::Phase& g, float p) {
    return FloeRunner::Geyser::MIN_SIZE +
           (g.fullRadius - FloeRunner::Geyser::MIN_SIZE) * std::clamp(p, 0.0f, 1.0f);
}

// The widest reach of `stretches` laid end to end from time `start` within [from, to].
float Widest(const std::vector<Stretch>& stretches, float start, float from, float to) {
    float widest = 0.0f;
    float t = start;
    for (const Stretch& s : stretches) {
        const float end = t + s.length;
        if (end >= from && t <= to) {
            // Linear, so the widest is at one end of the overlap.
            const auto at = [&](float x) {
                return s.length > 0.0f ? s.from + (s.to - s.from) * (x - t) / s.length : s.from;
            };
            widest = std::max({widest, at(std::max(t, from)), at(std::min(end, to))});
        }
        t = end;
    }
    return widest;
}

}  // namespace

float GeyserClock::MostReach(float from, float to) const {
    const Phase& g = _phase;
    if (!g.canHit || g.status == Status::Disabled) {
        return 0.0f;
    }
    const float p = std::clamp(g.progress, -1e6f, 1.0f);
    const float prepare = std::max(g.prepareTime, 0.0f);
    const float emission = std::max(g.emissionTime, 0.0f);
    const float closing = std::max(g.cooldownTime, 0.0f) * kClosingShare;
    const float rest = std::max(g.cooldownTime, 0.0f) - closing;

    // What is left of the phase under way, up to the start of the next rise.
    std::vector<Stretch> now;
    switch (g.status) {
        case Status::WaitForEmission:
            now = {{(1.0f - p) * g.cooldownTime, g.radiusNow, g.radiusNow}};
            break;
        case Status::PrepareForEmission:
            now = {{(1.0f - p) * prepare, Rising(g, p), g.fullRadius},
                   {emission, g.fullRadius, g.fullRadius},
                   {closing, g.fullRadius, 0.0f},
                   {rest, 0.0f, 0.0f}};
            break;
        case Status::Emission:
            now = {{(1.0f - p) * emission, g.fullRadius, g.fullRadius},
                   {closing, g.fullRadius, 0.0f},
                   {rest, 0.0f, 0.0f}};
            break;
        case Status::Closing:
            now = {{(1.0f - p) * closing, (1.0f - p) * g.fullRadius, 0.0f}, {rest, 0.0f, 0.0f}};
            break;
        case Status::Disabled:
            return 0.0f;
    }
    float widest = Widest(now, 0.0f, from, to);
    float cycleStart = 0.0f;
    for (const Stretch& s : now) {
        cycleStart += std::max(s.length, 0.0f);
    }
    if (to < cycleStart) {
        return widest;
    }
    const std::vector<Stretch> cycle = {{prepare, Rising(g, 0.0f), g.fullRadius},
                                        {emission, g.fullRadius, g.fullRadius},
                                        {closing, g.fullRadius, 0.0f},
                                        {rest, 0.0f, 0.0f}};
    const float period = prepare + emission + closing + rest;
    // A window as long as a cycle holds an eruption; so does any cycle of no length.
    if (period <= 0.0f || to - std::max(from, cycleStart) >= period) {
        return std::max(widest, g.fullRadius);
    }
    // The window lies within two cycles from the one it begins in.
    const float skipped = std::floor(std::max(from - cycleStart, 0.0f) / period) * period;
    const float start = cycleStart + skipped;
    widest = std::max(widest, Widest(cycle, start, from, to));
    return std::max(widest, Widest(cycle, start + period, from, to));
}

}  // namespace floerunner::bot
