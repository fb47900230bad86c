/*
 * Checks Transform against placements worked out by hand, then against hierarchies rebuilt from
 * scratch. The first fixture holds a moved, turned and scaled parent and an untouched child, which
 * each test links or moves as it needs. The second fixture runs a list of changes on a small tree
 * and, after each one, compares world reads with those of a copy built from local values alone. In
 * both, the scene member creates the objects and the Transform members only refer into it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/math/Rotation.h"

namespace engine::core {
namespace {

using glm::vec3;

// Vec is deduced from `actual` alone, because a braced list such as {12, 0, 0} takes no part in
// deduction; this lets callers write expected values without naming a type. The loop runs over
// Vec::length(), so the same helper serves vec3 values and the four-component columns of a matrix.
// The tolerance is absolute and applies to each component.
template <class Vec>
void ExpectNear(const Vec& actual, const Vec& expected) {
    for (int i = 0; i < Vec::length(); ++i) {
        EXPECT_NEAR(actual[i], expected[i], 1e-4f) << "component " << i;
    }
}

class TransformTest : public ::testing::Test {
protected:
    // parent at (10, 0, 0), turned 90 degrees about +Y (its +Z is world +X), scale 2.
    void SetUp() override {
        parent.SetLocalPosition({10, 0, 0});
        parent.SetLocalRotation(math::Euler(0, 90, 0));
        parent.SetLocalScale(vec3(2.0f));
    }
    // Must stay above the two references: members are initialised in declaration order, and both
    // initialisers call into the scene.
    Scene scene;
    Transform& parent = scene.CreateGameObject("parent").GetTransform();
    Transform& child = scene.CreateGameObject("child").GetTransform();
};

// A local point is scaled, then turned, then moved by the parent: (0, 0, 1) becomes (0, 0, 2),
// then (2, 0, 0), then (12, 0, 0). The same yaw carries +X to -Z, hence the expected Right.
TEST_F(TransformTest, WorldPlacementFollowsTheParentChain) {
    child.SetParent(&parent, false);
    child.SetLocalPosition({0, 0, 1});
    ExpectNear(child.Position(), {12, 0, 0});
    ExpectNear(child.Forward(), {1, 0, 0});
    ExpectNear(child.Right(), {0, 0, -1});
    ExpectNear(child.Up(), {0, 1, 0});
    ExpectNear(child.LossyScale(), {2, 2, 2});

    child.SetPosition({10, 4, 0});  // world placement written back through the parent
    // The way back undoes the steps in reverse: (10, 4, 0) less the parent's position is (0, 4,
    // 0), the yaw leaves Y alone, and halving for the scale gives (0, 2, 0).
    ExpectNear(child.LocalPosition(), {0, 2, 0});
    // The glm constructor takes w first, so this is the identity. To face world +Z under a parent
    // yawed by 90, the child needs a local yaw of -90, which is reported as 270.
    child.SetRotation(glm::quat(1, 0, 0, 0));
    ExpectNear(child.LocalEulerAngles(), {0, 270, 0});
}

TEST_F(TransformTest, ReparentingKeepsWorldPlacementOnlyWhenAsked) {
    child.SetLocalPosition({12, 0, 0});
    // With true, the local values are solved from the world ones: scale 0.5 cancels the parent's
    // 2, and the local rotation cancels its yaw, so Forward is still world +Z.
    child.SetParent(&parent, true);
    ExpectNear(child.Position(), {12, 0, 0});
    ExpectNear(child.LocalPosition(), {0, 0, 1});
    ExpectNear(child.LossyScale(), {1, 1, 1});
    ExpectNear(child.LocalScale(), {0.5f, 0.5f, 0.5f});
    ExpectNear(child.Forward(), {0, 0, 1});

    // With false, the local values stay and are read against the new parent. At the top level
    // local (0, 0, 1) is the world position too, so the child jumps away from (12, 0, 0).
    child.SetParent(nullptr, false);
    ExpectNear(child.Position(), {0, 0, 1});
    EXPECT_EQ(parent.ChildCount(), 0);
}

// The three kinds differ in what they apply: a point takes scale, rotation and position, a
// direction rotation only, a vector rotation and scale. So (0, 0, 1) gives x = 12, 1 and 2 in
// turn, and each inverse must lead back to it.
TEST_F(TransformTest, PointsDirectionsAndVectorsConvertBothWays) {
    ExpectNear(parent.TransformPoint({0, 0, 1}), {12, 0, 0});
    ExpectNear(parent.InverseTransformPoint({12, 0, 0}), {0, 0, 1});
    ExpectNear(parent.TransformDirection({0, 0, 1}), {1, 0, 0});
    ExpectNear(parent.InverseTransformDirection({1, 0, 0}), {0, 0, 1});
    ExpectNear(parent.TransformVector({0, 0, 1}), {2, 0, 0});
    ExpectNear(parent.InverseTransformVector({2, 0, 0}), {0, 0, 1});
}

TEST_F(TransformTest, TranslateAndRotateInSelfOrWorldSpace) {
    parent.Translate({0, 0, 1});  // own axes, rotation only
    // The step has length 1 along world +X; had the scale of 2 counted, x would be 12.
    ExpectNear(parent.Position(), {11, 0, 0});
    parent.Translate({0, 0, 1}, Space::World);
    ExpectNear(parent.Position(), {11, 0, 1});

    // Turned 90 about Y, a further 90 about its own X tips its forward down; about world X
    // it turns its forward (world +X) not at all.
    Transform& t = scene.CreateGameObject("t").GetTransform();
    t.SetRotation(math::Euler(0, 90, 0));
    t.Rotate(vec3(90, 0, 0), Space::Self);
    ExpectNear(t.Forward(), {0, -1, 0});
    // Set again so that the world-space turn starts from the same yaw and not from the result of
    // the turn above. Up then goes from +Y to +Z, which proves that the turn took place although
    // Forward did not move.
    t.SetRotation(math::Euler(0, 90, 0));
    t.Rotate(vec3(1, 0, 0), 90, Space::World);
    ExpectNear(t.Forward(), {1, 0, 0});
    ExpectNear(t.Up(), {0, 0, 1});
}

TEST_F(TransformTest, LookAtTurnsForwardToThePoint) {
    child.SetPosition({1, 0, 1});
    // The argument is a point, not a direction: from (1, 0, 1), the point (1, 0, 5) lies along +Z,
    // and (-3, 0, 1) below lies along -X.
    child.LookAt({1, 0, 5});
    ExpectNear(child.Forward(), {0, 0, 1});
    child.LookAt({-3, 0, 1});
    ExpectNear(child.Forward(), {-1, 0, 0});
    ExpectNear(child.Up(), {0, 1, 0});
}

TEST_F(TransformTest, FindsDescendantsByPathAndRefusesCycles) {
    child.SetParent(&parent);
    Transform& hull = scene.CreateGameObject("Hull", &child).GetTransform();
    EXPECT_EQ(parent.Find("child/Hull"), &hull);
    EXPECT_EQ(parent.Find(""), &parent);
    // The first segment matches and the second does not; a partial match must give null and not
    // the last transform reached.
    EXPECT_EQ(parent.Find("child/Mast"), nullptr);
    EXPECT_EQ(&hull.Root(), &parent);
    EXPECT_EQ(hull.GetGameObject().Path(), "parent/child/Hull");

    // Has to exist before the refused call so that the error is caught. hull is a grandchild of
    // parent, so accepting it would close the parent chain into a loop with no root.
    LogCapture log;
    parent.SetParent(&hull);
    EXPECT_EQ(parent.Parent(), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "own descendant"));
}

// World placements are kept between reads; after any change, every read must match a copy of
// the hierarchy that has never been read, whatever was read in between.
class TransformKeptWorldTest : public ::testing::Test {
protected:
    // Runs after the member references below are bound. The tree mixes an offset, a turn and an
    // uneven scale, so each level adds something different to the leaf's placement.
    TransformKeptWorldTest() {
        root.SetLocalPosition({1, 2, 3});
        mid.SetLocalRotation(math::Euler(0, 90, 0));
        mid.SetLocalScale({2, 1, 1});
        leaf.SetLocalPosition({0, 0, 1});
    }

    // A never-read copy of `t` and its ancestors, in a scene of its own.
    Transform& FreshCopy(const Transform& t) {
        // Recurses to the top first, since a copy needs its parent's copy at creation. Only local
        // values are taken from `t`, so no kept world placement can leak into the reference.
        Transform* parent = t.Parent() ? &FreshCopy(*t.Parent()) : nullptr;
        Transform& copy = fresh.CreateGameObject(t.GetGameObject().Name(), parent).GetTransform();
        copy.SetLocalPosition(t.LocalPosition());
        copy.SetLocalRotation(t.LocalRotation());
        copy.SetLocalScale(t.LocalScale());
        return copy;
    }

    void ExpectAsIfNeverRead(const char* step) {
        // Reading all four transforms also prepares the next step: each then holds a placement
        // that the next change may make stale.
        for (Transform* t : {&root, &mid, &leaf, &other}) {
            SCOPED_TRACE(std::string(step) + ": " + t->GetGameObject().Name());
            const Transform& copy = FreshCopy(*t);
            for (int column = 0; column < 4; ++column) {
                ExpectNear(t->LocalToWorldMatrix()[column], copy.LocalToWorldMatrix()[column]);
            }
            // q and -q are the same rotation, so a dot product of -1 is as good as 1.
            EXPECT_NEAR(std::abs(glm::dot(t->Rotation(), copy.Rotation())), 1.0f, 1e-5f);
            ExpectNear(t->Position(), copy.Position());
        }
    }

    Scene scene;
    Transform& root = scene.CreateGameObject("root").GetTransform();
    Transform& mid = scene.CreateGameObject("mid", &root).GetTransform();
    Transform& leaf = scene.CreateGameObject("leaf", &mid).GetTransform();
    Transform& other = scene.CreateGameObject("other").GetTransform();
    // Separate from `scene`, so that adding copies never alters the hierarchy under test. Copies
    // pile up here until the test ends.
    Scene fresh;
};

TEST_F(TransformKeptWorldTest, EveryChangeReachesTheKeptPlacementOfDescendants) {
    struct Step {
        const char* name;
        std::function<void()> change;
    };
    // The steps build on each other: each starts from the state the previous one left, so moving
    // or removing one changes what later ones exercise.
    const Step steps[] = {
        {"root moves",
         [&] {
             root.SetLocalPosition({4, 0, 0});
         }},
        {"root turns", [&] { root.SetLocalRotation(math::Euler(30, 0, 0)); }},
        {"root scales",
         [&] {
             root.SetLocalScale({1, 3, 1});
         }},
        {"root turns by euler angles",
         [&] {
             root.SetLocalEulerAngles({0, 0, 45});
         }},
        {"mid moves in the world",
         [&] {
             mid.SetPosition({0, 5, 0});
         }},
        {"mid turns in the world",
         [&] {
             mid.SetEulerAngles({10, 20, 30});
         }},
        {"root translates",
         [&] {
             root.Translate({0, 0, 2});
         }},
        {"root rotates about a world axis",
         [&] {
             root.Rotate({0, 1, 0}, 15, Space::World);
         }},
        {"mid looks at a point",
         [&] {
             mid.LookAt({9, 9, 9});
         }},
        {"mid is read alone between two changes",
         [&] {
             // Only mid is read here, so mid is up to date while leaf has not been read since mid
             // moved. The root's move must still reach both from that mixed state.
             mid.SetLocalPosition({0, 1, 0});
             (void)mid.Position();
             root.SetLocalPosition({-2, 0, 0});
         }},
        {"leaf goes under a moved root, keeping its world placement",
         [&] {
             // Taken before `other` moves and before the reparenting, as the value that the world
             // placement has to keep.
             const vec3 before = leaf.Position();
             other.SetLocalPosition({0, -3, 7});
             leaf.SetParent(&other, true);
             ExpectNear(leaf.Position(), before);
         }},
        {"leaf comes back under mid, keeping its local placement",
         [&] {
             leaf.SetParent(&mid, false);
             // Scaling the root afterwards shows that leaf is linked to the whole chain again, not
             // just placed correctly once.
             root.SetLocalScale({2, 2, 2});
         }},
        {"mid goes to the top", [&] { mid.SetParent(nullptr, false); }},
        {"the old root moves, mid no longer follows",
         [&] {
             root.SetLocalPosition({8, 8, 8});
         }},
    };
    // Besides checking the start, this makes the first reads, so the first step already has kept
    // placements to outdate.
    ExpectAsIfNeverRead("at the start");
    for (const Step& step : steps) {
        step.change();
        ExpectAsIfNeverRead(step.name);
    }
}

}  // namespace
}  // namespace engine::core
