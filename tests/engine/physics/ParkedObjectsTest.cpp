#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/FrameLoop.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "tests/engine/physics/CountBulletAllocations.h"
#include "tests/engine/physics/PhysicsTest.h"
#include "tests/support/AllocationCounter.h"

namespace engine::physics {
namespace {

using floerunner::testing::AllocationCounter;

/// Counts the trigger hooks it receives, and keeps the names of what entered (when asked to).
class Contacts final : public core::Component {
public:
    int enters = 0;
    int exits = 0;
    std::vector<std::string>* entered = nullptr;

protected:
    void OnTriggerEnter(Collider& other) override {
        ++enters;
        if (entered) {
            entered->push_back(other.GetGameObject().Name());
        }
    }
    void OnTriggerExit(Collider& /*other*/) override { ++exits; }
};

// Objects that are parked (deactivated, or their collider or body disabled) keep their Bullet
// objects, as the game's pool parks and hands out the same copies again and again.
class ParkedObjectsTest : public PhysicsTest {
protected:
    template <class C>
    C& Make(const std::string& name, const glm::vec3& position, bool trigger) {
        core::GameObject& object = scene.CreateGameObject(name);
        object.GetTransform().SetPosition(position);
        C& collider = object.AddComponent<C>();
        collider.SetTrigger(trigger);
        return collider;
    }
    static Contacts& Counted(Collider& collider) {
        return collider.GetGameObject().AddComponent<Contacts>();
    }
};

// A body in a trigger zone and a trigger against a wall, parked and handed out again where they
// were: each time their pairs end with an exit and start again with an enter, and once Bullet's
// lists have grown nothing is allocated, inside Bullet or out.
TEST_F(ParkedObjectsTest, ParkingAndRejoiningAllocatesNothingAndStartsContactsAfresh) {
    floerunner::testing::CountBulletAllocations();
    BoxCollider& zoneBox = Make<BoxCollider>("zone", glm::vec3(0.0f), true);
    zoneBox.SetSize(glm::vec3(4.0f));
    Contacts& zone = Counted(zoneBox);
    Contacts& wall = Counted(Make<BoxCollider>("wall", glm::vec3(10, 0, 0), false));
    BoxCollider& bodyBox = Make<BoxCollider>("body", glm::vec3(0.0f), false);
    Rigidbody& body = bodyBox.GetGameObject().AddComponent<Rigidbody>();
    body.SetUseGravity(false);
    Contacts& bodyContacts = Counted(bodyBox);
    Contacts& spark = Counted(Make<SphereCollider>("spark", glm::vec3(10, 0.6f, 0), true));
    Contacts* const all[] = {&zone, &wall, &bodyContacts, &spark};
    core::GameObject* const parked[] = {&body.GetGameObject(), &spark.GetGameObject()};
    const struct {
        const char* how;
        std::function<void(PhysicsWorld&, core::GameObject&)> park, rejoin;
        bool exitsAtOnce;
    } cases[] = {
        {"deactivated in one frame, activated in the next",
         [](PhysicsWorld&, core::GameObject& o) { o.SetActive(false); },
         [](PhysicsWorld&, core::GameObject& o) { o.SetActive(true); }, false},
        {"as the pool does: contacts ended, parked and handed out in one frame",
         [](PhysicsWorld& w, core::GameObject& o) {
             w.EndContacts(o);
             o.SetActive(false);
         },
         [](PhysicsWorld&, core::GameObject& o) { o.SetActive(true); }, true},
    };
    Steps(1);
    ASSERT_EQ(world.TriggerPairCount(), 2);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        AllocationCounter allocations;
        for (int cycle = 0; cycle < 4; ++cycle) {
            if (cycle == 1) {
                allocations.Reset();  // the first cycle may grow Bullet's lists
            }
            for (Contacts* contacts : all) {
                contacts->enters = contacts->exits = 0;
            }
            for (core::GameObject* object : parked) {
                c.park(world, *object);
            }
            if (c.exitsAtOnce) {
                for (core::GameObject* object : parked) {
                    c.rejoin(world, *object);
                }
                EXPECT_EQ(world.TriggerPairCount(), 0);
            } else {
                Steps(1);
                EXPECT_EQ(world.TriggerPairCount(), 0);
                for (core::GameObject* object : parked) {
                    c.rejoin(world, *object);
                }
            }
            for (const Contacts* contacts : all) {
                EXPECT_EQ(contacts->exits, 1) << contacts->GetGameObject().Name();
            }
            Steps(1);
            EXPECT_EQ(world.TriggerPairCount(), 2);
            for (const Contacts* contacts : all) {
                EXPECT_EQ(contacts->enters, 1) << contacts->GetGameObject().Name();
            }
        }
        EXPECT_EQ(allocations.Count(), 0u);
    }
}

// Copies made inactive before a run (as the pool makes them) join Bullet's world parked at the
// next step, meeting nothing; the first time they are handed out nothing is allocated, inside
// Bullet or out, even when forty bodies touch each other and a trigger all at once.
TEST_F(ParkedObjectsTest, WhatIsMadeInactiveTakesPartTheFirstTimeWithoutAllocating) {
    floerunner::testing::CountBulletAllocations();
    BoxCollider& zoneBox = Make<BoxCollider>("zone", glm::vec3(0.0f), true);
    zoneBox.SetSize(glm::vec3(100.0f));
    Contacts& zone = Counted(zoneBox);
    std::vector<core::GameObject*> made;
    for (int i = 0; i < 40; ++i) {
        // Each box a little into the next.
        BoxCollider& box =
            Make<BoxCollider>("box", glm::vec3(0.9f * static_cast<float>(i), 0, 0), false);
        box.GetGameObject().AddComponent<Rigidbody>().SetUseGravity(false);
        made.push_back(&box.GetGameObject());
    }
    made.push_back(&Make<SphereCollider>("spark", glm::vec3(0, 5, 0), true).GetGameObject());
    for (core::GameObject* object : made) {
        object->SetActive(false);
    }
    Steps(2);
    EXPECT_EQ(zone.enters, 0);

    AllocationCounter allocations;
    for (core::GameObject* object : made) {
        object->SetActive(true);
    }
    Steps(2);
    EXPECT_EQ(allocations.Count(), 0u);
    EXPECT_EQ(zone.enters, 41);
    // The boxes pushed each other apart.
    EXPECT_LT(made.front()->GetTransform().Position().x, 0.0f);
}

// A body handed out again moves again, also one whose shape and mass did not change while it
// was parked (here one without colliders, which is a ball to Bullet either way).
// Both kinds: one Bullet moves (it has a collider that meets things) and one the world moves
// itself (it meets nothing).
TEST_F(ParkedObjectsTest, AParkedBodyFallsAgainWhenHandedOut) {
    for (const bool collider : {true, false}) {
        SCOPED_TRACE(collider ? "with a collider" : "meeting nothing");
        core::GameObject& object = scene.CreateGameObject("falling");
        object.GetTransform().SetPosition(glm::vec3(collider ? 0.0f : 50.0f, 0.0f, 0.0f));
        if (collider) {
            object.AddComponent<BoxCollider>();
        }
        object.AddComponent<Rigidbody>();
        Steps(1);
        object.SetActive(false);
        Steps(5);
        const float parkedAt = object.GetTransform().Position().y;
        object.SetActive(true);
        Steps(5);
        EXPECT_LT(object.GetTransform().Position().y, parkedAt - 0.01f);
    }
}

// What is taken away keeps its Bullet object but meets nothing: a trigger it stands in does not
// see it, a body sent at it goes through, and a parked body does not move (keeping its
// velocity). Given back, it takes part again from the next step.
TEST_F(ParkedObjectsTest, WhatIsTakenAwayTakesPartInNothing) {
    const struct {
        const char* how;
        std::function<void(BoxCollider&, bool)> set;
        bool moves;  // while taken away
    } cases[] = {
        {"its object deactivated", [](BoxCollider& c, bool on) { c.GetGameObject().SetActive(on); },
         false},
        {"its collider disabled (the body still moves, meeting nothing)",
         [](BoxCollider& c, bool on) { c.SetEnabled(on); }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        std::vector<std::string> entered;
        BoxCollider& gateBox = Make<BoxCollider>("gate", glm::vec3(0.0f), true);
        gateBox.SetSize(glm::vec3(2.0f));
        Counted(gateBox).entered = &entered;
        BoxCollider& box = Make<BoxCollider>("parked", glm::vec3(0.0f), false);
        Rigidbody& body = box.GetGameObject().AddComponent<Rigidbody>();
        body.SetUseGravity(false);
        Steps(1);  // it takes part once, then it goes
        ASSERT_EQ(entered, std::vector<std::string>{"parked"});
        entered.clear();
        c.set(box, false);
        body.SetVelocity(glm::vec3(0, -1, 0));
        Rigidbody& ball = Make<BoxCollider>("ball", glm::vec3(-3, 0, 0), false)
                              .GetGameObject()
                              .AddComponent<Rigidbody>();
        ball.SetUseGravity(false);
        ball.SetVelocity(glm::vec3(10, 0, 0));
        Steps(30);  // the ball crosses where the parked box stands
        EXPECT_EQ(entered, std::vector<std::string>{"ball"});
        EXPECT_GT(ball.GetTransform().Position().x, 2.5f);
        EXPECT_NEAR(ball.Velocity().x, 10.0f, 1e-3f);
        EXPECT_EQ(body.GetTransform().Position().y == 0.0f, !c.moves);
        EXPECT_EQ(body.Velocity(), glm::vec3(0, -1, 0));

        body.GetTransform().SetPosition(glm::vec3(0.0f));
        body.SetVelocity(glm::vec3(0.0f));
        ball.GetTransform().SetPosition(glm::vec3(-3, 0, 0));
        ball.SetVelocity(glm::vec3(10, 0, 0));
        entered.clear();
        c.set(box, true);
        Steps(30);
        EXPECT_EQ(entered, (std::vector<std::string>{"parked", "ball"}));
        EXPECT_LT(ball.Velocity().x, 9.0f);  // it hit the box and pushed it along
        EXPECT_GT(body.GetTransform().Position().x, 0.5f);
        for (core::GameObject* root : scene.Roots()) {
            scene.Destroy(*root);
        }
        Steps(1);
    }
}

}  // namespace
}  // namespace engine::physics
