/*
 * Checks ShiftData's arithmetic without a scene: a current and a requested shift must give a
 * clamped target, their difference and a level look direction of unit length.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "game/ship/ShiftData.h"

namespace FloeRunner {
namespace {

struct ShiftCase {
    float current;
    float requested;
    float target;
    // Heading half-way, in degrees to the right of +Z.
    float lookDegrees;
};

TEST(ShiftDataTest, TargetIsClampedAndTheHeadingTurnsWithTheChangeUpToFortyFiveDegrees) {
    // The heading is 45 degrees per unit of the clamped change, capped at 45: 0.5 to 3 clamps to
    // 1, a change of 0.5, so 22.5; -1 to 1 changes by 2 and stays at 45.
    const ShiftCase cases[] = {
        {0.0f, 0.0f, 0.0f, 0.0f},     {0.2f, 0.4f, 0.4f, 9.0f},     {-1.0f, 1.0f, 1.0f, 45.0f},
        {1.0f, 0.5f, 0.5f, -22.5f},   {0.5f, 3.0f, 1.0f, 22.5f},    {0.0f, -2.0f, -1.0f, -45.0f},
        {-0.8f, -1.3f, -1.0f, -9.0f}, {1.0f, -1.0f, -1.0f, -45.0f},
    };
    for (const ShiftCase& c : cases) {
        const ShiftData data(c.current, c.requested);
        SCOPED_TRACE(testing::Message() << c.current << " -> " << c.requested);
        EXPECT_EQ(data.SavedShift, c.current);
        EXPECT_EQ(data.TargetShift, c.target);
        EXPECT_FLOAT_EQ(data.ShiftDifference(), c.target - c.current);
        EXPECT_EQ(data.LookDirection.y, 0.0f);
        EXPECT_NEAR(std::hypot(data.LookDirection.x, data.LookDirection.z), 1.0f, 1e-6f);
        // Passing x first measures the angle from +Z, positive toward +X; the factor is 180 / pi.
        const float degrees = std::atan2(data.LookDirection.x, data.LookDirection.z) * 57.29578f;
        EXPECT_NEAR(degrees, c.lookDegrees, 1e-4f);
    }
}

TEST(ShiftDataTest, NoChangeLooksExactlyAlongTheTrack) {
    const ShiftData data(0.0f, 0.0f);
    // Exact, where the table's zero row allows the heading a tolerance.
    EXPECT_EQ(data.LookDirection, glm::vec3(0.0f, 0.0f, 1.0f));
    EXPECT_EQ(data.ShiftDifference(), 0.0f);
}

}  // namespace
}  // namespace FloeRunner
