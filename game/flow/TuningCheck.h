#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace FloeRunner {

/// Brings the values of one tuning asset into the range that the game can play, a field at a
/// time; each value it changes is logged as a warning naming the asset, the field, the value and
/// what is used instead.
class TuningCheck {
public:
    /// No float tuning value is larger in size: a larger one overflows where the game multiplies
    /// it (a turning rate by its acceleration, a camera offset by a rotation).
    static constexpr float LARGEST = 1.0e6f;

    /// The checks of the asset named `asset`, such as "GameSettings".
    explicit TuningCheck(std::string_view asset) : _asset(asset) {}

    /// `value` within [low, high]; outside, the nearer end.
    void Clamp(std::string_view field, std::int32_t& value, std::int32_t low,
               std::int32_t high) const;
    void Clamp(std::string_view field, float& value, float low, float high) const;
    /// `value` within LARGEST either side of 0.
    void Bound(std::string_view field, float& value) const;
    /// Each component within LARGEST either side of 0.
    void Bound(std::string_view field, glm::vec2& value) const;
    void Bound(std::string_view field, glm::vec3& value) const;
    /// `value` above 0 and at most LARGEST; at or below 0, `fallback` (the construction default).
    void Positive(std::string_view field, float& value, float fallback) const;

private:
    template <class V>
    void BoundEach(std::string_view field, V& value) const;
    /// Sets `value` to `used` with the warning "<asset>: <field> of <value> <why>; using <used>".
    template <class T>
    void Use(std::string_view field, T& value, T used, const std::string& why) const;

    std::string_view _asset;
};

}  // namespace FloeRunner
