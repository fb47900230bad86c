#pragma once

#include "engine/math/Types.h"

// Scalar and vector helpers for per-frame movement and blending.
namespace engine::math {

/// current moved toward target by at most maxDelta, never past; exactly target when within reach.
float StepToward(float current, float target, float maxDelta);
/// current moved toward target by at most maxDelta of distance; exactly target when within reach.
vec2 StepToward(vec2 current, vec2 target, float maxDelta);
/// current moved toward target by at most maxDelta of distance; exactly target when within reach.
vec3 StepToward(vec3 current, vec3 target, float maxDelta);

/// 3t^2 - 2t^3 of t clamped to [0, 1]: eases in and out, 0.5 at 0.5.
float SmoothStep(float t);

/// t clamped to [0, 1].
float Clamp01(float t);
/// a at t = 0 to b at t = 1, t clamped to [0, 1]; exact at both ends.
float Lerp(float a, float b, float t);
/// a at t = 0 to b at t = 1, extrapolating outside [0, 1]; exact at both ends.
float LerpUnclamped(float a, float b, float t);
/// a at t = 0 to b at t = 1 per component, t clamped to [0, 1].
vec3 Lerp(vec3 a, vec3 b, float t);
/// Where v lies from a (0) to b (1), clamped to [0, 1]; 0 when a == b.
float InverseLerp(float a, float b, float v);

/// direction bounced off a plane with unit normal: the part along the normal flips sign.
vec3 Reflect(vec3 direction, vec3 normal);

/// t wrapped into [0, length) for length > 0, e.g. Repeat(-10, 360) is 350.
float Repeat(float t, float length);
/// Shortest signed turn in degrees from current to target, in (-180, 180].
float DeltaAngle(float current, float target);

}  // namespace engine::math
