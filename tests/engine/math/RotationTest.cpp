/*
 * Checks how rotations are built, read back as Euler angles, compared and blended. Helpers at the
 * top return assertion results that print both values: some allow for rounding and for the two
 * signs of a quaternion, while one demands equal components. Most tests walk a table and judge a
 * rotation by where it sends the axes or by comparing it with a simple turn. Since many expected
 * values come from AngleAxis and Euler, those two are checked first against plain vectors.
 */
#include "engine/math/Rotation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>

namespace engine::math {
namespace {

const vec3 kRight(1.0f, 0.0f, 0.0f);
const vec3 kUp(0.0f, 1.0f, 0.0f);
const vec3 kForward(0.0f, 0.0f, 1.0f);
// The quaternion constructor takes w first, here and in the literal quaternions of the tables.
const quat kIdentity(1.0f, 0.0f, 0.0f, 0.0f);
constexpr float kHalf = 0.70710678f;  // sqrt(2) / 2
constexpr float kTolerance = 1e-5f;

std::string Show(vec3 v) {
    std::ostringstream out;
    out << "(" << v.x << ", " << v.y << ", " << v.z << ")";
    return out.str();
}

std::string Show(quat q) {
    std::ostringstream out;
    out << "quat(w " << q.w << ", " << q.x << ", " << q.y << ", " << q.z << ")";
    return out.str();
}

::testing::AssertionResult Near(vec3 actual, vec3 expected, float tolerance = kTolerance) {
    // The tolerance bounds the length of the whole difference, not each component.
    if (glm::length(actual - expected) <= tolerance) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << Show(actual) << " is not " << Show(expected);
}

// q and -q are the same rotation.
::testing::AssertionResult SameRotation(quat actual, quat expected, float tolerance = kTolerance) {
    // Measures against both signs and keeps the nearer. The length test below also turns down two
    // quaternions that agree with each other but are not of unit length.
    const float apart = std::min(glm::length(actual - expected), glm::length(actual + expected));
    if (apart <= tolerance && std::abs(glm::length(actual) - 1.0f) <= tolerance) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << Show(actual) << " is not " << Show(expected);
}

::testing::AssertionResult Exactly(quat actual, quat expected) {
    // Here the sign counts: -q fails although it turns vectors the same way. Used where a function
    // must hand back a particular value and not merely an equal rotation.
    if (actual.w == expected.w && actual.x == expected.x && actual.y == expected.y &&
        actual.z == expected.z) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << Show(actual) << " is not exactly " << Show(expected);
}

// Euler angles compared on the circle, so 359.99999 matches 0.
::testing::AssertionResult SameAngles(vec3 actual, vec3 expected, float tolerance = 1e-3f) {
    for (int i = 0; i < 3; ++i) {
        // The remainder lies in -180 to 180, so 359.99999 against 0 is about -0.00001. The checks
        // that follow hold the actual angle itself to 0 up to but not including 360, and a
        // negative zero fails too.
        const float apart = std::remainder(actual[i] - expected[i], 360.0f);
        if (std::abs(apart) > tolerance || std::signbit(actual[i]) || actual[i] >= 360.0f) {
            return ::testing::AssertionFailure() << Show(actual) << " is not " << Show(expected);
        }
    }
    return ::testing::AssertionSuccess();
}

quat TurnY(float degrees) {
    return AngleAxis(degrees, kUp);
}

TEST(AngleAxis, PositiveTurnFollowsTheEngineAxes) {
    struct Case {
        float degrees;
        vec3 axis;
        vec3 input;
        vec3 expected;
    };
    // For an input at right angles to a unit axis, a turn of +90 gives cross(axis, input): up ×
    // forward is right, right × forward is down.
    const Case cases[] = {
        {90.0f, kUp, kForward, kRight},
        {90.0f, kRight, kForward, -kUp},
        {90.0f, kForward, kRight, kUp},
        {-90.0f, kUp, kForward, -kRight},
        {180.0f, kUp, kRight, -kRight},
        {90.0f, vec3(0.0f, 5.0f, 0.0f), kForward, kRight},  // axis need not be unit
        {120.0f, vec3(1.0f, 1.0f, 1.0f), kRight, kUp},      // cycles the axes
        {120.0f, vec3(1.0f, 1.0f, 1.0f), kForward, kRight},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.degrees << " about " << Show(c.axis));
        const quat q = AngleAxis(c.degrees, c.axis);
        // The length is checked apart from the direction. If the axis (0, 5, 0) were used as
        // given, the quaternion would be (0.707, 0, 3.536, 0), about 3.6 long.
        EXPECT_NEAR(glm::length(q), 1.0f, kTolerance);
        EXPECT_TRUE(Near(q * c.input, c.expected));
    }
}

TEST(AngleAxis, ZeroAxisIsIdentity) {
    // A zero axis cannot be normalised, so the angle is ignored and the identity comes back
    // exactly.
    EXPECT_TRUE(Exactly(AngleAxis(45.0f, vec3(0.0f)), kIdentity));
}

TEST(Euler, TurnsAboutZThenXThenY) {
    struct Case {
        vec3 degrees;
        vec3 input;
        vec3 expected;
    };
    const Case cases[] = {
        {{90.0f, 0.0f, 0.0f}, kForward, -kUp},
        {{0.0f, 90.0f, 0.0f}, kForward, kRight},
        {{0.0f, 0.0f, 90.0f}, kRight, kUp},
        // X before Y: +Z pitches down to -Y, which the yaw leaves alone.
        {{90.0f, 90.0f, 0.0f}, kForward, -kUp},
        // +Y pitches to +Z, then yaws to +X.
        {{90.0f, 90.0f, 0.0f}, kUp, kRight},
        // Z before X: +X rolls to +Y, then pitches to +Z.
        {{90.0f, 0.0f, 90.0f}, kRight, kForward},
        // Z before Y: +X rolls to +Y, which the yaw leaves alone.
        {{0.0f, 90.0f, 90.0f}, kRight, kUp},
    };
    // The combined turn is Ry * Rx * Rz, so the rightmost factor meets the vector first. The rows
    // with two angles fail if any two factors swap. Both overloads must agree.
    for (const Case& c : cases) {
        SCOPED_TRACE(Show(c.degrees) + " on " + Show(c.input));
        EXPECT_TRUE(Near(Euler(c.degrees) * c.input, c.expected));
        EXPECT_TRUE(Near(Euler(c.degrees.x, c.degrees.y, c.degrees.z) * c.input, c.expected));
    }
}

TEST(ToEuler, GivesTheCanonicalAngles) {
    struct Case {
        const char* name;
        quat input;
        vec3 expected;
    };
    // Angles come back wrapped, so -10 reads as 350. In the gimbal lock rows the roll is folded
    // into the yaw: looking down, 30 - 20 = 10; looking up, 30 + 20 = 50, and 0 + 45 = 45 for the
    // one given as 270.
    const Case cases[] = {
        {"identity", kIdentity, {0.0f, 0.0f, 0.0f}},
        {"in range", Euler(30.0f, 45.0f, 60.0f), {30.0f, 45.0f, 60.0f}},
        {"negative wraps", Euler(-10.0f, 200.0f, 10.0f), {350.0f, 200.0f, 10.0f}},
        {"negative yaw", Euler(80.0f, -10.0f, 350.0f), {80.0f, 350.0f, 350.0f}},
        {"pitched up", Euler(275.0f, 135.0f, 90.0f), {275.0f, 135.0f, 90.0f}},
        // Ry(180) Rx(60) Rz(180) is the same turn as Rx(120).
        {"pitch past vertical", Euler(120.0f, 0.0f, 0.0f), {60.0f, 180.0f, 180.0f}},
        // Gimbal lock: x = 90 fixes only y - z, x = -90 only y + z; z is reported as 0.
        {"down", Euler(90.0f, 30.0f, 0.0f), {90.0f, 30.0f, 0.0f}},
        {"down, rolled", Euler(90.0f, 30.0f, 20.0f), {90.0f, 10.0f, 0.0f}},
        {"up, rolled", Euler(-90.0f, 30.0f, 20.0f), {270.0f, 50.0f, 0.0f}},
        {"up as 270", Euler(270.0f, 0.0f, 45.0f), {270.0f, 45.0f, 0.0f}},
        // Lands about 1e-7 short of straight down in float; top of view toward (3, 0, 7) is a
        // yaw of atan(3 / 7) = 23.1986.
        {"looking down", LookRotation(-kUp, vec3(0.3f, 0.0f, 0.7f)), {90.0f, 23.1986f, 0.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(SameAngles(ToEuler(c.input), c.expected));
    }
}

TEST(ToEuler, RoundTripRebuildsTheRotation) {
    // The first two go in with pitches of 123 and -170, which do not come back as such; that is
    // why the test compares rotations and not angles. The values close to 90 and -90 step across
    // the region where the handling of gimbal lock takes over.
    const quat rotations[] = {
        Euler(123.0f, 234.0f, 345.0f),
        Euler(-170.0f, 10.0f, -20.0f),
        AngleAxis(77.0f, vec3(1.0f, 2.0f, 3.0f)),
        // Either side of gimbal lock, where y and z alone are badly conditioned.
        Euler(90.0f, 40.0f, 25.0f),
        Euler(-90.0f, 200.0f, 300.0f),
        Euler(89.9995f, 40.0f, 25.0f),
        Euler(90.0005f, 40.0f, 25.0f),
        Euler(89.99995f, 40.0f, 25.0f),
        Euler(89.99f, 40.0f, 25.0f),
        Euler(-89.95f, 200.0f, 300.0f),
        Euler(-89.9995f, 200.0f, 300.0f),
    };
    for (const quat& q : rotations) {
        SCOPED_TRACE(Show(q));
        // Kept for two uses: rebuilding the rotation, and as the reference for the same quaternion
        // at twice the length.
        const vec3 angles = ToEuler(q);
        EXPECT_TRUE(SameRotation(Euler(angles), q)) << "angles " << Show(angles);
        // A quaternion off unit length still names the same angles.
        EXPECT_TRUE(SameAngles(ToEuler(q * 2.0f), angles));
    }
}

TEST(LookRotation, PointsForwardAndKeepsUpAsNearAsItCan) {
    struct Case {
        const char* name;
        vec3 forward;
        vec3 up;
        vec3 expectedForward;
        vec3 expectedUp;
    };
    // Up is what remains of the given up once its part along forward is removed. For the 45 degree
    // pitch, (0, 1, 0) less 0.5 * (0, 1, 1) is (0, 0.5, -0.5), normalised to (0, kHalf, -kHalf).
    // For (1, 1, 1) seen along +Z, the z part drops out and leaves (kHalf, kHalf, 0).
    const Case cases[] = {
        {"right", kRight, kUp, kRight, kUp},
        {"back", -kForward, kUp, -kForward, kUp},
        {"pitched up 45, up leans back", vec3(0.0f, 2.0f, 2.0f), kUp, vec3(0.0f, kHalf, kHalf),
         vec3(0.0f, kHalf, -kHalf)},
        {"tilted up rolls the view", kForward, vec3(1.0f, 1.0f, 1.0f), kForward,
         vec3(kHalf, kHalf, 0.0f)},
        // Parallel: the shortest turn from +Z, so looking down keeps +Z as the top of the view.
        {"straight down", vec3(0.0f, -1.0f, 0.0f), kUp, -kUp, kForward},
        {"straight up", vec3(0.0f, 3.0f, 0.0f), kUp, kUp, -kForward},
        {"zero up", kRight, vec3(0.0f), kRight, kUp},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const quat q = LookRotation(c.forward, c.up);
        EXPECT_NEAR(glm::length(q), 1.0f, kTolerance);
        // Forward alone would leave the roll about it open; forward and up together fix the whole
        // rotation.
        EXPECT_TRUE(Near(q * kForward, c.expectedForward));
        EXPECT_TRUE(Near(q * kUp, c.expectedUp));
    }
}

TEST(LookRotation, ZeroForwardIsIdentity) {
    // No direction to look in, so the identity is returned exactly.
    EXPECT_TRUE(Exactly(LookRotation(vec3(0.0f)), kIdentity));
}

TEST(FromToRotation, TakesTheShortestTurn) {
    struct Case {
        vec3 from;
        vec3 to;
        quat expected;
    };
    // Lengths play no part, as the inputs of length 4 and 2 show, and a zero vector on either side
    // gives the identity. A half turn has w = 0 and its axis as the rest: for (1, 1, 0), +Y less
    // its part along that vector is (-0.5, 0.5, 0), which normalises to (-kHalf, kHalf, 0).
    const Case cases[] = {
        {kForward, kRight, TurnY(90.0f)},
        {vec3(0.0f, 0.0f, 4.0f), vec3(-2.0f, 0.0f, 0.0f), TurnY(-90.0f)},
        {kRight, kUp, AngleAxis(90.0f, kForward)},
        {kForward, vec3(0.0f, 0.0f, 5.0f), kIdentity},
        // Opposite: 180 about the axis perpendicular to `from` nearest +Y, or +X along Y.
        {kForward, -kForward, quat(0.0f, 0.0f, 1.0f, 0.0f)},
        {kRight, -kRight, quat(0.0f, 0.0f, 1.0f, 0.0f)},
        {vec3(1.0f, 1.0f, 0.0f), vec3(-1.0f, -1.0f, 0.0f), quat(0.0f, -kHalf, kHalf, 0.0f)},
        {kUp, -kUp, quat(0.0f, 1.0f, 0.0f, 0.0f)},
        {vec3(0.0f), kUp, kIdentity},
        {kUp, vec3(0.0f), kIdentity},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Show(c.from) + " to " + Show(c.to));
        EXPECT_TRUE(SameRotation(FromToRotation(c.from, c.to), c.expected));
    }
}

TEST(FromToRotation, StaysAccurateWhenNearlyOpposite) {
    // Normalised, the dot product with +Z is about -1 + 5e-9, which a float rounds to -1, so it
    // cannot tell this from an exact opposite. The offset of 1e-4 must still show in the result,
    // hence a tolerance a hundred times smaller.
    const vec3 to(1e-4f, 0.0f, -1.0f);
    EXPECT_TRUE(Near(FromToRotation(kForward, to) * kForward, glm::normalize(to), 1e-6f));
}

TEST(QuatAngle, MeasuresTheShorterWayWithASmallAngleCutoff) {
    struct Case {
        quat a;
        quat b;
        float expected;
    };
    // A turn of 270 counts as 90 the other way, and a negated quaternion is no distance at all.
    // The two turns about +X lie on either side of zero, so their angles add up: 30 + 60. The last
    // two rows place the cutoff between 0.1 and 1 degree.
    const Case cases[] = {
        {kIdentity, TurnY(90.0f), 90.0f},
        {AngleAxis(30.0f, kRight), AngleAxis(-60.0f, kRight), 90.0f},
        {kIdentity, TurnY(270.0f), 90.0f},
        {TurnY(40.0f), -TurnY(40.0f), 0.0f},
        {kIdentity, TurnY(1.0f), 1.0f},
        {kIdentity, TurnY(0.1f), 0.0f},  // under the cutoff
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Show(c.a) + " to " + Show(c.b));
        EXPECT_NEAR(Angle(c.a, c.b), c.expected, 1e-3f);
    }
    // The dot product of unit quaternions is the cosine of half the angle between them: cos 45
    // here for a turn of 90.
    EXPECT_NEAR(Dot(kIdentity, TurnY(90.0f)), kHalf, kTolerance);
}

// One row for the three blend tests: going from `a` to `b` by `t` should give `expected`, up to
// sign.
struct QuatBlendCase {
    const char* name;
    quat a;
    quat b;
    float t;
    quat expected;
};

TEST(Slerp, TurnsAtConstantSpeedTheShorterWay) {
    const quat q = Euler(10.0f, 20.0f, 30.0f);
    // Identity and TurnY(270) have a dot product of cos 135, below zero, so the target is negated
    // and the blend runs 90 the other way, with -45 at half. For equal or nearly parallel inputs
    // the sine that slerp divides by is zero or close to it; a NaN from 0 / 0 would fail the
    // comparison.
    const QuatBlendCase cases[] = {
        {"half", kIdentity, TurnY(90.0f), 0.5f, TurnY(45.0f)},
        {"quarter", kIdentity, TurnY(90.0f), 0.25f, TurnY(22.5f)},
        {"negated target", kIdentity, -TurnY(90.0f), 0.5f, TurnY(45.0f)},
        {"270 is -90 the short way", kIdentity, TurnY(270.0f), 0.5f, TurnY(-45.0f)},
        {"t clamped high", kIdentity, TurnY(90.0f), 2.0f, TurnY(90.0f)},
        {"t clamped low", kIdentity, TurnY(90.0f), -1.0f, kIdentity},
        {"same rotation", q, q, 0.3f, q},
        {"nearly parallel", kIdentity, TurnY(0.001f), 0.5f, TurnY(0.0005f)},
    };
    for (const QuatBlendCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(SameRotation(Slerp(c.a, c.b, c.t), c.expected));
    }
    // A 45 degree yaw, by hand.
    EXPECT_TRUE(Near(Slerp(kIdentity, TurnY(90.0f), 0.5f) * kForward, vec3(kHalf, 0.0f, kHalf)));
}

TEST(SlerpUnclamped, ExtrapolatesBeyondTheEnds) {
    // Without clamping, t scales the turn itself: 2 makes 90 into 180, whose quaternion is (0, 0,
    // 1, 0) with w = cos 90 = 0, and -1 makes it -90.
    const QuatBlendCase cases[] = {
        {"double a 90 turn", kIdentity, TurnY(90.0f), 2.0f, quat(0.0f, 0.0f, 1.0f, 0.0f)},
        {"back past a", kIdentity, TurnY(90.0f), -1.0f, TurnY(-90.0f)},
        {"negated target", kIdentity, -TurnY(90.0f), 2.0f, quat(0.0f, 0.0f, 1.0f, 0.0f)},
        {"nearly parallel", kIdentity, TurnY(0.001f), 3.0f, TurnY(0.003f)},
    };
    for (const QuatBlendCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(SameRotation(SlerpUnclamped(c.a, c.b, c.t), c.expected));
    }
    const quat twice = SlerpUnclamped(kIdentity, TurnY(90.0f), 2.0f);
    // Both axes are needed: a half turn about +X would also reverse forward, but would leave right
    // where it is.
    EXPECT_TRUE(Near(twice * kForward, -kForward));
    EXPECT_TRUE(Near(twice * kRight, -kRight));
}

TEST(QuatLerp, BlendsNormalisedTheShorterWay) {
    // At t = 0.5 both ends weigh the same, so the result matches slerp; only the quarter row tells
    // the two apart. Blending without normalising would give a length of about 0.92 at the half,
    // which SameRotation rejects. Blending towards the negated target without flipping it first
    // would end at -135 degrees and not at 45.
    const QuatBlendCase cases[] = {
        {"half", kIdentity, TurnY(90.0f), 0.5f, TurnY(45.0f)},
        // Not slerp: 2 atan(0.25 s / (0.75 + 0.25 s)) with s = sqrt(2)/2 is 21.598, not 22.5.
        {"quarter", kIdentity, TurnY(90.0f), 0.25f, TurnY(21.5982f)},
        {"negated target", kIdentity, -TurnY(90.0f), 0.5f, TurnY(45.0f)},
        {"t clamped", kIdentity, TurnY(90.0f), 3.0f, TurnY(90.0f)},
    };
    for (const QuatBlendCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(SameRotation(Lerp(c.a, c.b, c.t), c.expected));
    }
}

TEST(RotateTowards, FollowsTheGameplayRule) {
    struct Case {
        const char* name;
        quat from;
        quat to;
        float maxDegrees;
        quat expected;
        // Set where the result must be one of the inputs, component for component; clear where it
        // is a computed turn that may round or change sign.
        bool exact;
    };
    // The rows show which rule wins. A nearly equal pair gives `to` before the step size is looked
    // at, so even 0 or -5 lands on it. Otherwise a reach beyond the angle gives `to`, and a zero
    // step gives `from`. What is left turns by maxDegrees along the shorter way: 30 of 90 degrees
    // is a third of the path, and -30 goes as far in the opposite direction.
    const Case cases[] = {
        {"just within reach", kIdentity, TurnY(90.0f), 90.5f, TurnY(90.0f), true},
        {"well within reach", kIdentity, TurnY(90.0f), 200.0f, TurnY(90.0f), true},
        {"limited step", kIdentity, TurnY(90.0f), 30.0f, TurnY(30.0f), false},
        {"negated target", kIdentity, -TurnY(90.0f), 30.0f, TurnY(30.0f), false},
        {"no step", kIdentity, TurnY(90.0f), 0.0f, kIdentity, true},
        {"negative steps away", kIdentity, TurnY(90.0f), -30.0f, TurnY(-30.0f), false},
        {"small step", kIdentity, TurnY(1.0f), 0.5f, TurnY(0.5f), false},
        {"1 degree is above the snap", kIdentity, TurnY(1.0f), 0.0f, kIdentity, true},
        // Under about 0.16 degrees apart `to` is returned whatever maxDegrees says.
        {"snap", TurnY(10.0f), TurnY(10.01f), 0.0f, TurnY(10.01f), true},
        {"snap beats negative", TurnY(10.0f), TurnY(10.01f), -5.0f, TurnY(10.01f), true},
        {"snap at 0.1 degrees", TurnY(10.0f), TurnY(10.1f), 0.0f, TurnY(10.1f), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const quat result = RotateTowards(c.from, c.to, c.maxDegrees);
        // Exact rows must not go through SameRotation, which would accept a rounded or negated
        // copy of the input and hide that the value was recomputed.
        if (c.exact) {
            EXPECT_TRUE(Exactly(result, c.expected));
        } else {
            EXPECT_TRUE(SameRotation(result, c.expected));
        }
    }
}

}  // namespace
}  // namespace engine::math
