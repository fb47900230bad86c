#include <gtest/gtest.h>

#include <limits>

#include "engine/audio/DistanceGain.h"

namespace engine::audio {
namespace {

TEST(DistanceGainTest, FullUpToTheNearDistanceFadingToSilenceAtTheFarOne) {
    struct Case {
        float distance, minDistance, maxDistance, gain;
    };
    const Case cases[] = {
        {0.0f, 8.0f, 40.0f, 1.0f},        // on the source
        {8.0f, 8.0f, 40.0f, 1.0f},        // at the near distance
        {16.0f, 8.0f, 40.0f, 0.5625f},    // a quarter of the way out
        {24.0f, 8.0f, 40.0f, 0.25f},      // halfway
        {36.0f, 8.0f, 40.0f, 0.015625f},  // near the edge
        {40.0f, 8.0f, 40.0f, 0.0f},       // at the far distance
        {94.0f, 8.0f, 40.0f, 0.0f},       // far behind
        {5.0f, 8.0f, 8.0f, 1.0f},         // no fade: full inside
        {9.0f, 8.0f, 4.0f, 0.0f},         // far below near: silent outside
        {std::numeric_limits<float>::quiet_NaN(), 8.0f, 40.0f, 0.0f},
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(DistanceGain(c.distance, c.minDistance, c.maxDistance), c.gain)
            << c.distance << " in " << c.minDistance << ".." << c.maxDistance;
    }
}

TEST(DistanceGainTest, FallsSteadilyAllTheWayOut) {
    float last = DistanceGain(8.0f, 8.0f, 40.0f);
    for (float d = 8.5f; d <= 40.0f; d += 0.5f) {
        const float gain = DistanceGain(d, 8.0f, 40.0f);
        EXPECT_LT(gain, last) << d;
        last = gain;
    }
}

}  // namespace
}  // namespace engine::audio
