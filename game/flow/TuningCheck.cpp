/*
 * Corrects out-of-range tuning values in place and logs each correction. The checks hand a refused
 * value to Use, the one place that writes it. Bound is a Clamp to LARGEST either side of 0, and
 * its vector forms apply that to each component. A value already in range is neither changed nor
 * logged.
 */
#include "game/flow/TuningCheck.h"

#include <sstream>

#include "engine/core/Log.h"

namespace FloeRunner {

namespace {

template <class T>
std::string Text(T value) {
    std::ostringstream text;
    text << value;
    return text.str();
}

}  // namespace

void TuningCheck::Clamp(std::string_view field, std::int32_t& value, std::int32_t low,
                        std::int32_t high) const {
    if (value < low || value > high) {
        Use(field, value, value < low ? low : high,
            "is outside " + Text(low) + " to " + Text(high));
    }
}

void TuningCheck::Clamp(std::string_view field, float& value, float low, float high) const {
    // Written so that a NaN, which fails every comparison, is refused too; it takes the low end.
    if (!(value >= low && value <= high)) {
        Use(field, value, value > high ? high : low,
            "is outside " + Text(low) + " to " + Text(high));
    }
}

void TuningCheck::Bound(std::string_view field, float& value) const {
    Clamp(field, value, -LARGEST, LARGEST);
}

void TuningCheck::Bound(std::string_view field, glm::vec2& value) const {
    BoundEach(field, value);
}

void TuningCheck::Bound(std::string_view field, glm::vec3& value) const {
    BoundEach(field, value);
}

void TuningCheck::Positive(std::string_view field, float& value, float fallback) const {
    if (!(value > 0.0f)) {
        Use(field, value, fallback, "must be above 0");
    } else {
        // Only the upper end can act here: 2000000 becomes 1000000. Zero, negatives and NaN have
        // already taken the fallback above.
        Clamp(field, value, 0.0f, LARGEST);
    }
}

template <class V>
void TuningCheck::BoundEach(std::string_view field, V& value) const {
    for (typename V::length_type i = 0; i < V::length(); ++i) {
        // The index goes into the logged name, so the third component shows as the field name
        // followed by [2].
        Bound(std::string(field) + "[" + Text(i) + "]", value[i]);
    }
}

template <class T>
void TuningCheck::Use(std::string_view field, T& value, T used, const std::string& why) const {
    // Logged before the assignment, while value still holds the refused number.
    engine::core::Log::Warning(std::string(_asset) + ": " + std::string(field) + " of " +
                               Text(value) + " " + why + "; using " + Text(used));
    value = used;
}

}  // namespace FloeRunner
