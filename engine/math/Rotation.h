#pragma once

#include "engine/math/Types.h"

// Only what glm lacks or does differently from the engine; use glm::inverse, glm::normalize and
// q * v directly.
namespace engine::math {

/// Radians per degree: degrees * kDeg2Rad is radians.
constexpr float kDeg2Rad = 0.017453292f;
/// Degrees per radian: radians * kRad2Deg is degrees.
constexpr float kRad2Deg = 57.29578f;

/// Turn of `degrees` about `axis` (normalised here), +Z toward +X about +Y; zero axis: identity.
quat AngleAxis(float degrees, vec3 axis);

/// Euler degrees about Z, then X, then Y: AngleAxis(y, +Y) * AngleAxis(x, +X) * AngleAxis(z, +Z).
quat Euler(float x, float y, float z);
/// Euler(degrees.x, degrees.y, degrees.z).
quat Euler(vec3 degrees);
/// Euler degrees of q, each in [0, 360), x within 90 of 0; at x = +-90, z is 0 and y takes all.
vec3 ToEuler(quat q);

/// +Z onto forward, +Y nearest up; zero forward: identity; parallel: FromToRotation(+Z, forward).
quat LookRotation(vec3 forward, vec3 up = vec3(0.0f, 1.0f, 0.0f));

/// Four-component dot product; +-1 when a and b are the same rotation.
float Dot(quat a, quat b);

/// Degrees between rotations a and b, in [0, 180]; 0 when |Dot| > 0.999999 (under 0.16 degrees).
float Angle(quat a, quat b);

/// Spherical blend from a (t = 0) to b (t = 1) the shorter way, t clamped to [0, 1].
quat Slerp(quat a, quat b, float t);
/// Slerp without the clamp: t > 1 turns on past b, t < 0 back past a.
quat SlerpUnclamped(quat a, quat b, float t);
/// Normalised linear blend from a to b the shorter way, t clamped to [0, 1]; cheaper than Slerp.
quat Lerp(quat a, quat b, float t);

/// from turned at most maxDegrees toward to (negative: away); exactly to in reach or < 0.16 apart.
quat RotateTowards(quat from, quat to, float maxDegrees);

/// Shortest turn of direction from onto to; zero: identity; opposite: 180 about axis nearest +Y.
quat FromToRotation(vec3 from, vec3 to);

}  // namespace engine::math
