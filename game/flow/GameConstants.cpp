#include "game/flow/GameConstants.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/math/Rotation.h"

namespace FloeRunner {

namespace {

// The layout's own rounding of 2 pi, so that ring capacities come out the same everywhere.
constexpr float kTwoPi = 6.2831855f;

// Toward zero into 32 bits; what does not fit (an infinite or NaN quotient) gives the most
// negative value, as the hardware conversion does. Converting it directly would be undefined.
std::int32_t Truncate(float value) {
    constexpr float kLimit = 2147483648.0f;  // 2^31, exact as a float
    if (value >= -kLimit && value < kLimit) {
        return static_cast<std::int32_t>(value);
    }
    return std::numeric_limits<std::int32_t>::min();
}

}  // namespace

std::vector<glm::vec3> GameConstants::GenerateCirclePositions(int count, float i_objectRadius,
                                                              float i_dispersion) {
    std::vector<glm::vec3> positions;
    GenerateCirclePositions(count, i_objectRadius, i_dispersion, positions);
    return positions;
}

void GameConstants::GenerateCirclePositions(int count, float i_objectRadius, float i_dispersion,
                                            std::vector<glm::vec3>& positions) {
    positions.assign(static_cast<std::size_t>(std::max(count, 0)), glm::vec3(0.0f));
    const float r = i_objectRadius;
    const float d = 1.0f + i_dispersion;
    const float spacing = (r + r) * d;

    int ring = 1;
    int onRing = 0;  // places on the current ring
    int k = 0;       // index on the current ring
    float stepDegrees = 0.0f;
    float radius = 0.0f;  // of the current ring's places
    // `remaining` is one more than the places still to fill once the previous ring closed, so
    // the last ring is spaced for one place more than it gets.
    const auto startRing = [&](float base, int remaining) {
        onRing = std::min(Truncate(base * kTwoPi / spacing), remaining);
        k = 0;
        // A ring that holds nothing has no spacing; its index stays at the centre.
        stepDegrees = onRing != 0 ? 360.0f / static_cast<float>(onRing) : 0.0f;
        radius = d * static_cast<float>(ring) * r + base;
    };

    startRing(r, count);
    for (int j = 0; j < count; ++j) {
        if (onRing != 0) {
            const float theta = static_cast<float>(k) * stepDegrees * engine::math::kDeg2Rad;
            positions[static_cast<std::size_t>(j)] =
                glm::vec3(radius * std::sin(theta), 0.0f, radius * std::cos(theta));
            ++k;
        }
        if (k == onRing) {
            ++ring;
            startRing((d * static_cast<float>(ring) + 1.0f) * r, count - j);
        }
    }
}

}  // namespace FloeRunner
