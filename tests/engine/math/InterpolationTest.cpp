/*
 * Checks the scalar and vector interpolation helpers, mostly through tables of inputs and
 * hand-worked results. Where a function must land on an end value or return a fixed one, the
 * comparison is exact; where arithmetic may round, it allows a few units in the last place or a
 * small distance. The edge cases are the heart of it: empty ranges, zero gaps, negative steps, and
 * angles on the wrap.
 */
#include "engine/math/Interpolation.h"

#include <gtest/gtest.h>

#include <cmath>

namespace engine::math {
namespace {

TEST(StepToward, MovesByAtMostMaxDeltaAndLandsExactly) {
    struct Case {
        float current;
        float target;
        float maxDelta;
        float expected;
    };
    const Case cases[] = {
        {0.0f, 10.0f, 3.0f, 3.0f},      // up
        {10.0f, 0.0f, 3.0f, 7.0f},      // down
        {0.0f, 10.0f, 15.0f, 10.0f},    // does not pass the target
        {-4.0f, -10.0f, 6.0f, -10.0f},  // reach equal to the gap
        {1.1f, 3.3f, 5.0f, 3.3f},       // 1.1f + (3.3f - 1.1f) would be 3.2999997f
        {2.0f, 2.0f, 0.0f, 2.0f},       // already there
        {0.0f, 10.0f, -2.0f, -2.0f},    // negative reach backs away
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.current << " to " << c.target << " by " << c.maxDelta);
        // Exact on purpose: a tolerance would let 3.2999997 pass for 3.3, and callers could then
        // not test for arrival with ==.
        EXPECT_EQ(StepToward(c.current, c.target, c.maxDelta), c.expected);
    }
}

TEST(StepToward, VectorsStepByDistance) {
    // (0,0,0) to (3,4,0) is 5 long: 2.5 is half way.
    EXPECT_EQ(StepToward(vec3(0.0f), vec3(3.0f, 4.0f, 0.0f), 2.5f), vec3(1.5f, 2.0f, 0.0f));
    // The gap is (3, 4), again 5 long, so the step adds half of it to the start: (1 + 1.5, 1 + 2).
    EXPECT_EQ(StepToward(vec2(1.0f, 1.0f), vec2(4.0f, 5.0f), 2.5f), vec2(2.5f, 3.0f));
    // A negative reach moves along the same line, away from the target.
    EXPECT_EQ(StepToward(vec3(0.0f), vec3(0.0f, 0.0f, 6.0f), -1.0f), vec3(0.0f, 0.0f, -1.0f));

    const vec3 target(3.3f, -0.7f, 0.9f);
    const vec3 current(1.1f, 0.1f, -0.2f);
    // The reach equals the computed distance, the boundary between stepping and landing. Scaling
    // the gap by distance / distance could still round, so the target itself must come back.
    EXPECT_EQ(StepToward(current, target, glm::length(target - current)), target);
    EXPECT_EQ(StepToward(current, target, 100.0f), target);
    EXPECT_EQ(StepToward(vec2(1.1f, 0.7f), vec2(3.3f, 0.1f), 100.0f), vec2(3.3f, 0.1f));
    // Already there: no division by a zero distance, whatever the reach.
    EXPECT_EQ(StepToward(target, target, 0.0f), target);
    // With no gap there is no direction to back away in, so even a negative reach stays put.
    EXPECT_EQ(StepToward(target, target, -1.0f), target);
    EXPECT_EQ(StepToward(vec2(2.0f), vec2(2.0f), 0.0f), vec2(2.0f));
}

TEST(SmoothStep, EasesInsideAndClampsOutside) {
    struct Case {
        float t;
        float expected;
    };
    // 3t^2 - 2t^3 by hand: 0.25 -> 3/16 - 2/64, 0.75 -> 27/16 - 54/64.
    const Case cases[] = {{-1.0f, 0.0f},     {0.0f, 0.0f}, {0.25f, 0.15625f}, {0.5f, 0.5f},
                          {0.75f, 0.84375f}, {1.0f, 1.0f}, {2.0f, 1.0f}};
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(SmoothStep(c.t), c.expected) << "t = " << c.t;
    }
}

TEST(Lerp, ClampsUnlessToldNotTo) {
    struct Case {
        float t;
        float clamped;
        float unclamped;
    };
    // The unclamped column is 2 + 8t: t = 1.5 gives 14 and t = -0.5 gives -2, where the clamped
    // one stops at 10 and 2.
    const Case cases[] = {
        {0.0f, 2.0f, 2.0f},   {0.25f, 4.0f, 4.0f},  {1.0f, 10.0f, 10.0f},
        {1.5f, 10.0f, 14.0f}, {-0.5f, 2.0f, -2.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "t = " << c.t);
        EXPECT_FLOAT_EQ(Lerp(2.0f, 10.0f, c.t), c.clamped);
        EXPECT_FLOAT_EQ(LerpUnclamped(2.0f, 10.0f, c.t), c.unclamped);
        // InverseLerp clamps as well: 14 lies at (14 - 2) / 8 = 1.5 and gives 1, so the round trip
        // restores t only within 0 to 1.
        EXPECT_FLOAT_EQ(InverseLerp(2.0f, 10.0f, c.unclamped), Clamp01(c.t));
    }
    // Ends are exact even where a + (b - a) * t would round.
    EXPECT_EQ(Lerp(1.1f, 3.3f, 1.0f), 3.3f);
    EXPECT_EQ(LerpUnclamped(1.1f, 3.3f, 1.0f), 3.3f);

    const vec3 a(0.0f, 0.0f, 0.0f);
    const vec3 b(4.0f, 8.0f, -2.0f);
    EXPECT_EQ(Lerp(a, b, 0.5f), vec3(2.0f, 4.0f, -1.0f));
    EXPECT_EQ(Lerp(a, b, 2.0f), b);
    EXPECT_EQ(Lerp(a, b, -1.0f), a);
}

TEST(InverseLerp, HandlesReversedAndEmptyRanges) {
    // A falling range works by signs alone: (4 - 10) / (2 - 10) = 0.75.
    EXPECT_FLOAT_EQ(InverseLerp(10.0f, 2.0f, 4.0f), 0.75f);
    // A range of zero width would divide 2 by 0 here and 0 by 0 below; both must give 0.
    EXPECT_EQ(InverseLerp(5.0f, 5.0f, 7.0f), 0.0f);
    EXPECT_EQ(InverseLerp(5.0f, 5.0f, 5.0f), 0.0f);
}

TEST(Reflect, FlipsThePartAlongTheNormal) {
    struct Case {
        vec3 direction;
        vec3 normal;
        vec3 expected;
    };
    // Keeps the wall's normal at unit length. There the dot product is -h, and taking away twice
    // that along the normal gives (1 - 2h², 2h²) = (0, 1).
    const float h = 0.70710678f;
    const Case cases[] = {
        {{1.0f, -1.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, {1.0f, 1.0f, 0.0f}},   // off the floor
        {{0.0f, 0.0f, 1.0f}, {0.0f, 0.0f, -1.0f}, {0.0f, 0.0f, -1.0f}},  // head on
        {{1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, {1.0f, 0.0f, 0.0f}},    // grazing
        {{1.0f, 0.0f, 0.0f}, {-h, h, 0.0f}, {0.0f, 1.0f, 0.0f}},         // 45 degree wall
    };
    for (const Case& c : cases) {
        const vec3 r = Reflect(c.direction, c.normal);
        EXPECT_NEAR(glm::length(r - c.expected), 0.0f, 1e-6f);
    }
}

TEST(Repeat, WrapsIntoHalfOpenRange) {
    struct Case {
        float t;
        float length;
        float expected;
    };
    // Negative input wraps upward: -5.5 lies 0.5 above -6, the next multiple of 2 below it, so the
    // result is 0.5 and not the -1.5 of a plain remainder.
    const Case cases[] = {
        {370.0f, 360.0f, 10.0f}, {-10.0f, 360.0f, 350.0f}, {720.0f, 360.0f, 0.0f},
        {5.5f, 2.0f, 1.5f},      {-5.5f, 2.0f, 0.5f},      {0.0f, 360.0f, 0.0f},
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(Repeat(c.t, c.length), c.expected) << c.t << " mod " << c.length;
    }
    // 360 - 1e-6 rounds to 360 in float; it must wrap to 0, never equal length.
    EXPECT_EQ(Repeat(-1e-6f, 360.0f), 0.0f);
    // -0 == 0 holds, so an equality check could not tell a negative zero; the sign bit can.
    EXPECT_FALSE(std::signbit(Repeat(-720.0f, 360.0f)));
}

TEST(DeltaAngle, TakesTheShortestSignedTurn) {
    struct Case {
        float current;
        float target;
        float expected;
    };
    // The raw difference is shifted by whole turns until it is at most half a turn: 350 to 10 is
    // -340, plus 360 is 20; 0 to 765 is 765 - 720 = 45.
    const Case cases[] = {
        {10.0f, 30.0f, 20.0f},   {30.0f, 10.0f, -20.0f}, {350.0f, 10.0f, 20.0f},
        {10.0f, 350.0f, -20.0f}, {0.0f, 765.0f, 45.0f},  {0.0f, -190.0f, 170.0f},
        {0.0f, 190.0f, -170.0f}, {-90.0f, 270.0f, 0.0f},
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(DeltaAngle(c.current, c.target), c.expected)
            << c.current << " to " << c.target;
    }
    // Half a turn is equally short both ways, so only its size is fixed, not its sign.
    EXPECT_EQ(std::abs(DeltaAngle(0.0f, 180.0f)), 180.0f);
    EXPECT_EQ(std::abs(DeltaAngle(180.0f, 0.0f)), 180.0f);
}

}  // namespace
}  // namespace engine::math
