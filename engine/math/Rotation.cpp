#include "engine/math/Rotation.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine::math {
namespace {

const quat kIdentity(1.0f, 0.0f, 0.0f, 0.0f);

// Above this |dot| two quaternions are treated as the same rotation (about 0.16 degrees apart).
constexpr float kSameRotationDot = 0.999999f;

// cos(x) below which ToEuler calls x +-90. Float rotations meant to be there land about 1e-7 off;
// treating them as gimbal lock costs at most this many radians.
constexpr double kGimbalCos = 1e-6;

// sin of the angle between forward and up below which LookRotation treats them as parallel.
constexpr float kParallelSin = 1e-6f;

double ToDegrees(double radians) {
    return radians * (180.0 / std::numbers::pi);
}

// The float cast can round 359.99999999 up to 360, which must read as 0; -0 reads as 0 too.
float Wrap360(double degrees) {
    double wrapped = std::fmod(degrees, 360.0);
    if (wrapped < 0.0) {
        wrapped += 360.0;
    }
    const float result = static_cast<float>(wrapped);
    return (result >= 360.0f || result == 0.0f) ? 0.0f : result;
}

quat ToFloat(const glm::dquat& q) {
    return quat(static_cast<float>(q.w), static_cast<float>(q.x), static_cast<float>(q.y),
                static_cast<float>(q.z));
}

}  // namespace

quat AngleAxis(float degrees, vec3 axis) {
    const float length = glm::length(axis);
    if (length == 0.0f) {
        return kIdentity;
    }
    // Half-angle trig in double so that 90 and 180 degree turns come out with clean zeros.
    const double half = static_cast<double>(degrees) * (std::numbers::pi / 360.0);
    const double s = std::sin(half) / length;
    return ToFloat(glm::dquat(std::cos(half), axis.x * s, axis.y * s, axis.z * s));
}

quat Euler(float x, float y, float z) {
    return AngleAxis(y, vec3(0.0f, 1.0f, 0.0f)) * AngleAxis(x, vec3(1.0f, 0.0f, 0.0f)) *
           AngleAxis(z, vec3(0.0f, 0.0f, 1.0f));
}

quat Euler(vec3 degrees) {
    return Euler(degrees.x, degrees.y, degrees.z);
}

vec3 ToEuler(quat q) {
    const double w = q.w;
    const double x = q.x;
    const double y = q.y;
    const double z = q.z;
    const double norm = w * w + x * x + y * y + z * z;
    if (norm == 0.0) {
        return vec3(0.0f);
    }
    // Entries (row, column) of q's matrix R, which Euler builds as Ry * Rx * Rz; s normalises q.
    const double s = 2.0 / norm;
    const double r00 = 1.0 - s * (y * y + z * z);
    const double r02 = s * (x * z + w * y);
    const double r10 = s * (x * y + w * z);
    const double r11 = 1.0 - s * (x * x + z * z);
    const double r12 = s * (y * z - w * x);
    const double r20 = s * (x * z - w * y);
    const double r22 = 1.0 - s * (x * x + y * y);

    // R's third column is (sin y cos x, -sin x, cos y cos x).
    const double cosX = std::hypot(r02, r22);
    const double angleX = std::atan2(-r12, cosX);
    double angleY = 0.0;
    double angleZ = 0.0;
    if (cosX < kGimbalCos) {
        // Only y - z (x = 90) or y + z (x = -90) is defined; with z = 0 the first column gives y.
        angleY = std::atan2(-r20, r00);
    } else {
        angleY = std::atan2(r02, r22);
        angleZ = std::atan2(r10, r11);
    }
    return vec3(Wrap360(ToDegrees(angleX)), Wrap360(ToDegrees(angleY)), Wrap360(ToDegrees(angleZ)));
}

quat LookRotation(vec3 forward, vec3 up) {
    const float forwardLength = glm::length(forward);
    if (forwardLength == 0.0f) {
        return kIdentity;
    }
    const vec3 axisZ = forward / forwardLength;
    const vec3 side = glm::cross(up, axisZ);
    const float sideLength = glm::length(side);
    if (sideLength <= kParallelSin * glm::length(up)) {
        return FromToRotation(vec3(0.0f, 0.0f, 1.0f), axisZ);
    }
    const vec3 axisX = side / sideLength;
    const vec3 axisY = glm::cross(axisZ, axisX);
    return glm::normalize(glm::quat_cast(glm::mat3(axisX, axisY, axisZ)));
}

float Dot(quat a, quat b) {
    return glm::dot(a, b);
}

float Angle(quat a, quat b) {
    const float c = std::min(std::abs(Dot(a, b)), 1.0f);
    if (c > kSameRotationDot) {
        return 0.0f;
    }
    return std::acos(c) * 2.0f * kRad2Deg;
}

quat SlerpUnclamped(quat a, quat b, float t) {
    float d = Dot(a, b);
    if (d < 0.0f) {
        b = -b;
        d = -d;
    }
    if (d > kSameRotationDot) {
        // sin(theta) is too small to divide by; at this angle nlerp is as good.
        return glm::normalize(a * (1.0f - t) + b * t);
    }
    // At t = 1 the weights are exactly 0 and 1, so RotateTowards lands on `to` itself.
    const double theta = std::acos(static_cast<double>(d));
    const double sinTheta = std::sin(theta);
    const float weightA = static_cast<float>(std::sin((1.0 - t) * theta) / sinTheta);
    const float weightB = static_cast<float>(std::sin(t * theta) / sinTheta);
    return a * weightA + b * weightB;
}

quat Slerp(quat a, quat b, float t) {
    return SlerpUnclamped(a, b, std::clamp(t, 0.0f, 1.0f));
}

quat Lerp(quat a, quat b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    if (Dot(a, b) < 0.0f) {
        b = -b;
    }
    return glm::normalize(a * (1.0f - t) + b * t);
}

quat RotateTowards(quat from, quat to, float maxDegrees) {
    // Gameplay code depends on this exact rule, the snap of Angle included; keep it as it is.
    const float angle = Angle(from, to);
    if (angle == 0.0f) {
        return to;
    }
    return SlerpUnclamped(from, to, std::min(1.0f, maxDegrees / angle));
}

quat FromToRotation(vec3 from, vec3 to) {
    const glm::dvec3 f(from);
    const glm::dvec3 t(to);
    const double fromLength = glm::length(f);
    const double toLength = glm::length(t);
    if (fromLength == 0.0 || toLength == 0.0) {
        return kIdentity;
    }
    const glm::dvec3 u = f / fromLength;
    const glm::dvec3 v = t / toLength;
    // (1 + u.v, u x v) written through the half-way sum, since 1 + u.v cancels to nothing when
    // the two are nearly opposite.
    const glm::dvec3 sum = u + v;
    const double sumLength2 = glm::dot(sum, sum);
    if (sumLength2 < 1e-20) {
        // Opposite: any perpendicular axis does; the one nearest +Y keeps the turn a yaw where it
        // can, +X when `from` lies along Y.
        glm::dvec3 axis = glm::dvec3(0.0, 1.0, 0.0) - u.y * u;
        if (glm::dot(axis, axis) < 1e-12) {
            axis = glm::dvec3(1.0, 0.0, 0.0);
        }
        axis = glm::normalize(axis);
        return ToFloat(glm::dquat(0.0, axis.x, axis.y, axis.z));
    }
    const glm::dvec3 axis = glm::cross(u, sum);
    return ToFloat(glm::normalize(glm::dquat(0.5 * sumLength2, axis.x, axis.y, axis.z)));
}

}  // namespace engine::math
