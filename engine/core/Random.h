#pragma once

#include <cstdint>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace engine::core {

/// The engine's random generator, shared by all game code. Unseeded (different every run) until
/// Seed is called; a seed makes a run repeatable.
class Random {
public:
    static void Seed(std::uint32_t seed);
    /// Seeds from the system's entropy source.
    static void SeedRandomly();

    /// Uniform in [0, 1]; both ends can come up.
    static float Value();
    /// Uniform float in [min, max], both ends included.
    static float Range(float min, float max);
    /// Uniform integer in [min, max); `max` itself never comes up. Returns `min` when max <= min.
    static int Range(int min, int max);
    /// Uniform point on the surface of the unit sphere.
    static glm::vec3 OnUnitSphere();
    /// Uniform point inside the unit sphere.
    static glm::vec3 InsideUnitSphere();
    /// Uniform point inside the unit disc (x, y).
    static glm::vec2 InsideUnitCircle();
};

}  // namespace engine::core
