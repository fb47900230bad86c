#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/math/Rotation.h"

namespace engine::core {
namespace {

using glm::vec3;

void ExpectNear(const vec3& actual, const vec3& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

class TransformTest : public ::testing::Test {
protected:
    // parent at (10, 0, 0), turned 90 degrees about +Y (its +Z is world +X), scale 2.
    void SetUp() override {
        parent.SetLocalPosition({10, 0, 0});
        parent.SetLocalRotation(math::Euler(0, 90, 0));
        parent.SetLocalScale(vec3(2.0f));
    }
    Scene scene;
    Transform& parent = scene.CreateGameObject("parent").GetTransform();
    Transform& child = scene.CreateGameObject("child").GetTransform();
};

TEST_F(TransformTest, WorldPlacementFollowsTheParentChain) {
    child.SetParent(&parent, false);
    child.SetLocalPosition({0, 0, 1});
    ExpectNear(child.Position(), {12, 0, 0});
    ExpectNear(child.Forward(), {1, 0, 0});
    ExpectNear(child.Right(), {0, 0, -1});
    ExpectNear(child.Up(), {0, 1, 0});
    ExpectNear(child.LossyScale(), {2, 2, 2});

    child.SetPosition({10, 4, 0});  // world placement written back through the parent
    ExpectNear(child.LocalPosition(), {0, 2, 0});
    child.SetRotation(glm::quat(1, 0, 0, 0));
    ExpectNear(child.LocalEulerAngles(), {0, 270, 0});
}

TEST_F(TransformTest, ReparentingKeepsWorldPlacementOnlyWhenAsked) {
    child.SetLocalPosition({12, 0, 0});
    child.SetParent(&parent, true);
    ExpectNear(child.Position(), {12, 0, 0});
    ExpectNear(child.LocalPosition(), {0, 0, 1});
    ExpectNear(child.LossyScale(), {1, 1, 1});
    ExpectNear(child.LocalScale(), {0.5f, 0.5f, 0.5f});
    ExpectNear(child.Forward(), {0, 0, 1});

    child.SetParent(nullptr, false);
    ExpectNear(child.Position(), {0, 0, 1});
    EXPECT_EQ(parent.ChildCount(), 0);
}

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
    ExpectNear(parent.Position(), {11, 0, 0});
    parent.Translate({0, 0, 1}, Space::World);
    ExpectNear(parent.Position(), {11, 0, 1});

    // Turned 90 about Y, a further 90 about its own X tips its forward down; about world X
    // it turns its forward (world +X) not at all.
    Transform& t = scene.CreateGameObject("t").GetTransform();
    t.SetRotation(math::Euler(0, 90, 0));
    t.Rotate(vec3(90, 0, 0), Space::Self);
    ExpectNear(t.Forward(), {0, -1, 0});
    t.SetRotation(math::Euler(0, 90, 0));
    t.Rotate(vec3(1, 0, 0), 90, Space::World);
    ExpectNear(t.Forward(), {1, 0, 0});
    ExpectNear(t.Up(), {0, 0, 1});
}

TEST_F(TransformTest, LookAtTurnsForwardToThePoint) {
    child.SetPosition({1, 0, 1});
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
    EXPECT_EQ(parent.Find("child/Mast"), nullptr);
    EXPECT_EQ(&hull.Root(), &parent);
    EXPECT_EQ(hull.GetGameObject().Path(), "parent/child/Hull");

    LogCapture log;
    parent.SetParent(&hull);
    EXPECT_EQ(parent.Parent(), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "own descendant"));
}

}  // namespace
}  // namespace engine::core
