#pragma once

#include "engine/math/Types.h"

// Rotations as glm::quat. Use glm::inverse, glm::normalize and q * v directly; only what glm lacks
// or does differently from the engine is here.
namespace engine::math {

/// Radians per degree: degrees * kDeg2Rad gives radians.
constexpr float kDeg2Rad = 0.017453292f;
/// Degrees per radian: radians * kRad2Deg gives degrees.
constexpr float kRad2Deg = 57.29578f;

/// Turn of `degrees` about `axis` (normalised here), positive taking +Z toward +X about +Y;
/// a zero axis gives the identity.
quat AngleAxis(float degrees, vec3 axis);

/// Rotation from Euler degrees, applied about Z first, then X, then Y:
/// AngleAxis(y, +Y) * AngleAxis(x, +X) * AngleAxis(z, +Z).
quat Euler(float x, float y, float z);
/// Euler(degrees.x, degrees.y, degrees.z).
quat Euler(vec3 degrees);
/// Euler degrees of `q` in the order of Euler(), each in [0, 360) with x in [0, 90] or [270, 360);
/// at x = +-90 (gimbal lock) z is 0 and the whole turn about the vertical goes to y.
vec3 ToEuler(quat q);

/// Rotation taking +Z onto `forward` with +Y as near `up` as possible; zero forward gives the
/// identity, and forward parallel to up (or zero up) gives FromToRotation(+Z, forward).
quat LookRotation(vec3 forward, vec3 up = vec3(0.0f, 1.0f, 0.0f));

/// Four-component dot product of two quaternions; +-1 when they are the same rotation.
float Dot(quat a, quat b);

/// Degrees between the rotations a and b in [0, 180]; 0 when |Dot(a, b)| > 0.999999 (under
/// about 0.16 degrees).
float Angle(quat a, quat b);

/// Spherical interpolation from a (t = 0) to b (t = 1) the shorter way, t clamped to [0, 1].
quat Slerp(quat a, quat b, float t);
/// Slerp with t not clamped: extrapolates past b for t > 1 and back past a for t < 0.
quat SlerpUnclamped(quat a, quat b, float t);
/// Normalised linear interpolation from a to b the shorter way, t clamped to [0, 1]; cheaper
/// than Slerp but not at constant angular speed.
quat Lerp(quat a, quat b, float t);

/// Turns `from` toward `to` by at most maxDegrees (negative turns away); returns `to` itself when
/// within reach or when the two are under about 0.16 degrees apart.
quat RotateTowards(quat from, quat to, float maxDegrees);

/// Shortest turn taking the direction `from` onto `to`; identity if either is zero; opposite
/// directions turn 180 degrees about the axis perpendicular to `from` nearest +Y (+X when `from`
/// lies along Y).
quat FromToRotation(vec3 from, vec3 to);

}  // namespace engine::math
