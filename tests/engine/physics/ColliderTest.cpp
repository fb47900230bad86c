/*
 * Checks the geometry that colliders report and the names templates find them by. No physics world
 * is made and no frame is run, so bounds have to follow the transform and the collider's own
 * settings as soon as those are set. The last test looks the types up in the global registry
 * instead.
 */
#include <gtest/gtest.h>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RegisterPhysicsComponents.h"
#include "engine/physics/SphereCollider.h"

namespace engine::physics {
namespace {

void ExpectNear(const glm::vec3& actual, const glm::vec3& expected) {
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(actual[i], expected[i], 1e-4f) << "component " << i;
    }
}

TEST(ColliderTest, BoundsFollowPlacementScaleAndCentre) {
    core::Scene scene;
    core::GameObject& object = scene.CreateGameObject("box");
    object.GetTransform().SetPosition(glm::vec3(1, 2, 3));
    object.GetTransform().SetLocalScale(glm::vec3(2, 1, 1));
    BoxCollider& box = object.AddComponent<BoxCollider>();
    box.SetSize(glm::vec3(1, 2, 4));
    box.SetCenter(glm::vec3(0.5f, 0, 0));
    // The centre scales with the object: 0.5 × 2 puts the middle at (2, 2, 3). The half size is (1
    // × 2, 2, 4) / 2 = (1, 1, 2).
    ExpectNear(box.Bounds().min, glm::vec3(1, 1, 1));
    ExpectNear(box.Bounds().max, glm::vec3(3, 3, 5));

    object.GetTransform().SetLocalScale(glm::vec3(1));
    object.GetTransform().SetEulerAngles(glm::vec3(0, 90, 0));  // +Z turns to +X
    box.SetCenter(glm::vec3(0));
    // The turn swaps the X and Z extents, so the half size is (2, 1, 0.5) around (1, 2, 3).
    ExpectNear(box.Bounds().min, glm::vec3(-1, 1, 2.5f));
    ExpectNear(box.Bounds().max, glm::vec3(3, 3, 3.5f));

    core::GameObject& ball = scene.CreateGameObject("ball");
    ball.GetTransform().SetLocalScale(glm::vec3(1, -3, 2));
    SphereCollider& sphere = ball.AddComponent<SphereCollider>();
    // A sphere takes the largest scale by absolute value on every axis: 3 × a radius of 0.5.
    ExpectNear(sphere.Bounds().max, glm::vec3(1.5f));
}

TEST(ColliderTest, NearestPointOfBounds) {
    core::Scene scene;
    core::GameObject& object = scene.CreateGameObject("box");
    object.GetTransform().SetPosition(glm::vec3(1, 2, 3));
    BoxCollider& box = object.AddComponent<BoxCollider>();
    box.SetSize(glm::vec3(2));
    const struct {
        glm::vec3 point, nearest;
    } cases[] = {
        {{5, 2, 3}, {2, 2, 3}},
        {{-4, 9, 3.5f}, {0, 3, 3.5f}},
        {{1.5f, 2.5f, 2.5f}, {1.5f, 2.5f, 2.5f}},  // inside: the point itself
    };
    // The box spans (0, 1, 2) to (2, 3, 4) and each coordinate is clamped on its own: -4 becomes
    // 0, 9 becomes 3, 3.5 stays.
    for (const auto& c : cases) {
        ExpectNear(box.ClosestPointOnBounds(c.point), c.nearest);
    }
}

TEST(ColliderTest, TemplatesKnowTheCollidersAndTheirFields) {
    // Registering twice must leave the lookups working.
    RegisterPhysicsComponents();
    RegisterPhysicsComponents();
    const auto& registry = assets::ComponentRegistry::Global();
    const assets::ComponentType* box = registry.Find("BoxCollider");
    const assets::ComponentType* sphere = registry.Find("SphereCollider");
    ASSERT_TRUE(box && sphere);
    for (const char* field : {"isTrigger", "center", "size"}) {
        EXPECT_NE(box->FindField(field), nullptr) << field;
    }
    for (const char* field : {"isTrigger", "center", "radius"}) {
        EXPECT_NE(sphere->FindField(field), nullptr) << field;
    }
}

}  // namespace
}  // namespace engine::physics
