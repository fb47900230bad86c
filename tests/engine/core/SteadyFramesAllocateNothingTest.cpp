/*
 * Runs steady frames, a mass destruction and the raising of an event under an allocation counter,
 * and expects it to stay at zero. The order is the same in each test: set up first, then create
 * the counter, run, and read it into a local before doing anything that may itself allocate. Only
 * then is it checked that the work really took place.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <string>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "tests/support/AllocationCounter.h"

namespace engine::core {
namespace {

using floerunner::testing::AllocationCounter;

class Ticker final : public Component {
public:
    int fixedUpdates = 0;
    int updates = 0;
    int lateUpdates = 0;

protected:
    void FixedUpdate() override {
        ++fixedUpdates;
        _velocity.y -= 9.81f * Time::DeltaTime();
    }
    void Update() override {
        ++updates;
        GetTransform().Translate(_velocity * Time::DeltaTime());
    }
    void LateUpdate() override {
        ++lateUpdates;
        GetTransform().Rotate(glm::vec3(0.0f, 1.0f, 0.0f), 30.0f * Time::DeltaTime());
    }

private:
    glm::vec3 _velocity{0.0f, 0.0f, 2.0f};
};

TEST(SteadyFramesAllocateNothingTest, ThousandFramesOfTwoThousandObjects) {
    constexpr int kObjects = 2000;
    // Frames run before counting, so that starting and first growth are not charged to the steady
    // ones.
    constexpr int kWarmUp = 10;
    constexpr int kFrames = 1000;
    Scene scene;
    for (int i = 0; i < kObjects; ++i) {
        scene.CreateGameObject("Ticker " + std::to_string(i)).AddComponent<Ticker>();
    }
    FrameLoop loop(scene);
    for (int i = 0; i < kWarmUp; ++i) {
        loop.RunFrame(1.0f / 60.0f);
    }

    AllocationCounter counter;
    for (int i = 0; i < kFrames; ++i) {
        loop.RunFrame(1.0f / 60.0f);
    }
    // Read now, because FindObjectsOfType and the checks below may allocate.
    const std::size_t allocations = counter.Count();

    EXPECT_EQ(allocations, 0u);
    // Zero only means something if every hook really ran.
    for (const Ticker* t : scene.FindObjectsOfType<Ticker>()) {
        ASSERT_EQ(t->updates, kWarmUp + kFrames);
        ASSERT_EQ(t->lateUpdates, kWarmUp + kFrames);
        // At 50 steps a second, 1010 frames of 1/60 s hold about 841 steps, well above the 500
        // asked for.
        ASSERT_GT(t->fixedUpdates, kFrames / 2);
    }
}

// Destruction needs no memory of its own: a frame that destroys more than any frame before it
// (here every object, with their children, at once) allocates nothing.
TEST(SteadyFramesAllocateNothingTest, DestroyingEverythingAtOnce) {
    Scene scene;
    FrameLoop loop(scene);
    for (int i = 0; i < 300; ++i) {
        GameObject& parent = scene.CreateGameObject("parent");
        parent.AddComponent<Ticker>();
        scene.CreateGameObject("child", &parent.GetTransform()).AddComponent<Ticker>();
    }
    loop.RunFrame(1.0f / 60.0f);

    AllocationCounter counter;
    for (const auto& object : scene.Objects()) {
        // Children go with their parent, so only the 300 roots are named. Destroy defers the
        // removal, which keeps the list intact under this loop.
        if (!object->GetTransform().Parent()) {
            scene.Destroy(*object);
        }
    }
    // The objects are freed at the end of this frame, so it has to lie inside the counted stretch.
    loop.RunFrame(1.0f / 60.0f);
    const std::size_t allocations = counter.Count();

    EXPECT_TRUE(scene.Objects().empty());
    EXPECT_EQ(allocations, 0u);
}

struct Listener final : Object {
    int sum = 0;
    void OnValue(int v) { sum += v; }
};
int g_freeSum = 0;
void FreeHandler(int v) {
    g_freeSum += v;
}

TEST(SteadyFramesAllocateNothingTest, RaisingAnEventWithHandlers) {
    Listener a, b;
    Event<int> event;
    event.Add(&a, &Listener::OnValue);
    event.Add(FreeHandler);
    event.Add(&b, &Listener::OnValue);
    g_freeSum = 0;

    AllocationCounter counter;
    // 1 + 2 + ... + 100 is 5050, so a handler missed or called twice even once would show in its
    // sum.
    for (int i = 1; i <= 100; ++i) {
        event.Raise(i);
    }
    const std::size_t allocations = counter.Count();

    EXPECT_EQ(allocations, 0u);
    EXPECT_EQ(a.sum, 5050);
    EXPECT_EQ(b.sum, 5050);
    EXPECT_EQ(g_freeSum, 5050);
}

}  // namespace
}  // namespace engine::core
