/*
 * Checks looking things up in a scene, clearing it for the next one, and the random source.
 * Lookups return the earliest match and pass over inactive or destroyed objects; clearing spares
 * whole trees by their root. The random test relies on shared state: seeding sets the sequence for
 * whatever is drawn afterwards.
 */
#include <gtest/gtest.h>

#include "engine/core/Random.h"
#include "engine/core/Scene.h"

namespace engine::core {
namespace {

struct Marker : Component {};
struct Special : Marker {};

TEST(SceneTest, FindsTheFirstActiveComponentOrObject) {
    Scene scene;
    GameObject& off = scene.CreateGameObject("target");
    off.AddComponent<Special>();
    off.SetActive(false);
    GameObject& first = scene.CreateGameObject("target");
    Marker& marker = first.AddComponent<Marker>();
    GameObject& second = scene.CreateGameObject("second");
    Special& special = second.AddComponent<Special>();

    EXPECT_EQ(scene.FindObjectOfType<Marker>(), &marker);
    EXPECT_EQ(scene.FindObjectOfType<Special>(), &special);
    // Special derives from Marker and counts as one, so these are marker and special; the one on
    // the inactive object is left out.
    EXPECT_EQ(scene.FindObjectsOfType<Marker>().size(), 2u);
    EXPECT_EQ(scene.Find("target"), &first);
    EXPECT_EQ(scene.Find("nobody"), nullptr);

    scene.Destroy(second);  // on its way out: no longer found
    EXPECT_EQ(scene.FindObjectOfType<Special>(), nullptr);
}

TEST(SceneTest, ClearingForANewSceneKeepsOnlyMarkedRoots) {
    Scene scene;
    GameObject& kept = scene.CreateGameObject("kept");
    GameObject& child = scene.CreateGameObject("child", &kept.GetTransform());
    scene.CreateGameObject("level");
    scene.DontDestroyOnLoad(child);  // marks its root
    scene.DestroyAllButKept();
    scene.FlushDestroyed();
    // These are kept and child; the child stays because its root does.
    ASSERT_EQ(scene.Objects().size(), 2u);
    EXPECT_EQ(scene.Roots(), std::vector<GameObject*>{&kept});
}

TEST(RandomTest, SeededRunsRepeatAndRangesHoldTheirBounds) {
    Random::Seed(42);
    const float first = Random::Value();
    Random::Seed(42);
    EXPECT_EQ(Random::Value(), first);

    bool sawMin = false;
    for (int i = 0; i < 2000; ++i) {
        const int r = Random::Range(3, 6);
        ASSERT_GE(r, 3);
        ASSERT_LT(r, 6);
        // The lower bound must turn up and the upper one must not: Range(3, 6) gives 3, 4 or 5.
        sawMin |= r == 3;
        const float v = Random::Value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        ASSERT_NEAR(glm::length(Random::OnUnitSphere()), 1.0f, 1e-5f);
        ASSERT_LE(glm::length(Random::InsideUnitCircle()), 1.0f + 1e-6f);
        ASSERT_LE(glm::length(Random::InsideUnitSphere()), 1.0f + 1e-6f);
    }
    EXPECT_TRUE(sawMin);
    // An empty or reversed range gives back its first bound.
    EXPECT_EQ(Random::Range(5, 5), 5);
    EXPECT_EQ(Random::Range(5, 2), 5);
}

}  // namespace
}  // namespace engine::core
