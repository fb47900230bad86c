/*
 * Feeds every draw from one shared Mersenne Twister, seeded from the system on first use. The
 * float results all build on Value, so the order of calls decides what a given seed yields.
 */
#include "engine/core/Random.h"

#include <cmath>
#include <random>

namespace engine::core {

namespace {
std::mt19937& Generator() {
    static std::mt19937 generator{std::random_device{}()};
    return generator;
}

// 2^24 + 1 equally likely steps: every float of the grid in [0, 1], ends included.
constexpr std::uint32_t kSteps = 1u << 24;
}  // namespace

void Random::Seed(std::uint32_t seed) {
    Generator().seed(seed);
}
void Random::SeedRandomly() {
    Generator().seed(std::random_device{}());
}

float Random::Value() {
    std::uniform_int_distribution<std::uint32_t> d(0, kSteps);
    // Whole numbers up to 2^24 are exact in a float, so a draw of 2^23 gives exactly 0.5.
    return static_cast<float>(d(Generator())) / static_cast<float>(kSteps);
}

float Random::Range(float min, float max) {
    return min + (max - min) * Value();
}

int Random::Range(int min, int max) {
    if (max <= min) {
        return min;
    }
    // The distribution includes both its ends, so Range(0, 3) draws 0, 1 or 2.
    std::uniform_int_distribution<int> d(min, max - 1);
    return d(Generator());
}

glm::vec3 Random::OnUnitSphere() {
    // Uniform height and angle give a uniform point on the sphere (Archimedes).
    const float z = Range(-1.0f, 1.0f);
    const float a = Range(0.0f, 6.2831853f);
    const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
    return {r * std::cos(a), r * std::sin(a), z};
}

glm::vec3 Random::InsideUnitSphere() {
    // Volume grows with the cube of the radius, so the cube root spreads points evenly: 0.125
    // becomes radius 0.5.
    return OnUnitSphere() * std::cbrt(Value());
}

glm::vec2 Random::InsideUnitCircle() {
    const float a = Range(0.0f, 6.2831853f);
    // Area grows with the square of the radius, hence the root: 0.25 becomes 0.5.
    const float r = std::sqrt(Value());
    return {r * std::cos(a), r * std::sin(a)};
}

}  // namespace engine::core
