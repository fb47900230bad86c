/*
 * Fills a scene with overlapping pairs of a wall and a trigger ball, lets it settle for ten
 * frames, then counts heap allocations over 200 more frames in which the balls move, and expects
 * none. Bullet's allocations are hooked into the count before the world is built. The pair and
 * stay counts at the end show that the contacts lasted through the measured frames.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdlib>

#include "engine/core/FrameLoop.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SphereCollider.h"
#include "tests/engine/physics/CountBulletAllocations.h"
#include "tests/support/AllocationCounter.h"

namespace engine::physics {
namespace {

using floerunner::testing::AllocationCounter;

class Counter final : public core::Component {
public:
    int stays = 0;

protected:
    void OnTriggerStay(Collider& /*other*/) override { ++stays; }
};

TEST(SteadyStepsAllocateNothingTest, MovingTriggersInContact) {
    floerunner::testing::CountBulletAllocations();  // Bullet's own heap use counts too
    constexpr int kPairs = 50;
    PhysicsWorld world;
    PhysicsWorld::SetCurrent(&world);
    core::Scene scene;
    core::FrameLoop loop(scene);
    loop.AddSystem(world);
    Counter* counter = nullptr;
    for (int i = 0; i < kPairs; ++i) {
        core::GameObject& wall = scene.CreateGameObject("wall");
        wall.GetTransform().SetPosition(glm::vec3(3.0f * static_cast<float>(i), 0, 0));
        wall.AddComponent<BoxCollider>();
        core::GameObject& ball = scene.CreateGameObject("ball");
        ball.GetTransform().SetPosition(glm::vec3(3.0f * static_cast<float>(i), 0.6f, 0));
        counter = &ball.AddComponent<Counter>();
        ball.AddComponent<SphereCollider>().SetTrigger(true);
    }
    // Warm-up before counting starts: the first frame enters and the other nine stay, so 9 + 200
    // gives the 209 stays expected below.
    for (int frame = 0; frame < 10; ++frame) {
        loop.RunFrame(0.02f);
    }
    AllocationCounter allocations;
    for (int frame = 0; frame < 200; ++frame) {
        for (const auto& object : scene.Objects()) {
            if (object->Name() == "ball") {
                // Even frames step left and odd ones back, so a ball swings between -0.05 and 0
                // and stays on its wall.
                object->GetTransform().Translate(glm::vec3(frame % 2 ? 0.05f : -0.05f, 0, 0));
            }
        }
        loop.RunFrame(0.02f);
    }
    EXPECT_EQ(allocations.Count(), 0u);
    EXPECT_EQ(world.TriggerPairCount(), kPairs);
    EXPECT_EQ(counter->stays, 209);  // every frame one step; the first one enters
}

}  // namespace
}  // namespace engine::physics
