/*
 * Checks the linear and ease-out curves against values worked out by hand, with progress below 0
 * held at 0 and above 1 held at 1.
 */
#include "engine/tween/Easing.h"

#include <gtest/gtest.h>

namespace engine::tween {
namespace {

TEST(Easing, MapsProgressToTheBlendExactlyAtBothEnds) {
    struct Case {
        Easing easing;
        float t;
        float expected;
    };
    // Ease-out quad by hand: 1 - (1 - t)^2; 0.25 -> 1 - 9/16.
    const Case cases[] = {
        {Easing::Linear, -1.0f, 0.0f},  {Easing::Linear, 0.0f, 0.0f},
        {Easing::Linear, 0.3f, 0.3f},   {Easing::Linear, 1.0f, 1.0f},
        {Easing::Linear, 2.0f, 1.0f},   {Easing::OutQuad, -1.0f, 0.0f},
        {Easing::OutQuad, 0.0f, 0.0f},  {Easing::OutQuad, 0.25f, 0.4375f},
        {Easing::OutQuad, 0.5f, 0.75f}, {Easing::OutQuad, 1.0f, 1.0f},
        {Easing::OutQuad, 2.0f, 1.0f},
    };
    for (const Case& c : cases) {
        // Exact comparison works because 0.25, 0.4375, 0.5 and 0.75 have exact float values and
        // the linear curve returns 0.3 unchanged.
        EXPECT_EQ(Evaluate(c.easing, c.t), c.expected)
            << "easing " << int(c.easing) << ", t = " << c.t;
    }
}

}  // namespace
}  // namespace engine::tween
