/*
 * Steps, blends and wraps floats and vectors, with no state kept between calls. The clamped blends
 * limit t through Clamp01, and DeltaAngle is built on Repeat.
 */
#include "engine/math/Interpolation.h"

#include <algorithm>
#include <cmath>

namespace engine::math {
namespace {

// Scales the offset down to length maxDelta: from (0, 0) to (3, 4) with maxDelta 1, the distance
// is 5 and the step (0.6, 0.8). The zero-distance test matters for a negative maxDelta, which
// would otherwise reach the division by 0.
template <typename Vec>
Vec StepTowardVector(Vec current, Vec target, float maxDelta) {
    const Vec offset = target - current;
    const float distance = glm::length(offset);
    // Landing on target itself, not current + offset, so repeated steps settle exactly.
    if (distance <= maxDelta || distance == 0.0f) {
        return target;
    }
    return current + offset * (maxDelta / distance);
}

}  // namespace

float StepToward(float current, float target, float maxDelta) {
    const float offset = target - current;
    if (std::abs(offset) <= maxDelta) {
        return target;
    }
    return offset > 0.0f ? current + maxDelta : current - maxDelta;
}

vec2 StepToward(vec2 current, vec2 target, float maxDelta) {
    return StepTowardVector(current, target, maxDelta);
}

vec3 StepToward(vec3 current, vec3 target, float maxDelta) {
    return StepTowardVector(current, target, maxDelta);
}

float SmoothStep(float t) {
    t = Clamp01(t);
    return t * t * (3.0f - 2.0f * t);
}

float Clamp01(float t) {
    return std::clamp(t, 0.0f, 1.0f);
}

float Lerp(float a, float b, float t) {
    return std::lerp(a, b, Clamp01(t));
}

float LerpUnclamped(float a, float b, float t) {
    return std::lerp(a, b, t);
}

vec3 Lerp(vec3 a, vec3 b, float t) {
    return glm::mix(a, b, Clamp01(t));
}

float InverseLerp(float a, float b, float v) {
    if (a == b) {
        return 0.0f;
    }
    // Holds for a > b as well: from 10 to 0, v = 2.5 gives -7.5 / -10 = 0.75.
    return Clamp01((v - a) / (b - a));
}

vec3 Reflect(vec3 direction, vec3 normal) {
    return glm::reflect(direction, normal);
}

float Repeat(float t, float length) {
    // fmod is exact; only the shift of a negative remainder can round up to length. -0 becomes 0.
    float r = std::fmod(t, length);
    if (r < 0.0f) {
        r += length;
    }
    return (r >= length || r == 0.0f) ? 0.0f : r;
}

float DeltaAngle(float current, float target) {
    const float delta = Repeat(target - current, 360.0f);
    // More than half a turn becomes the shorter way back: 10 to 350 gives 340, then -20. Exactly
    // 180 stays positive.
    return delta > 180.0f ? delta - 360.0f : delta;
}

}  // namespace engine::math
