/*
 * Checks the life of a pooled object from hand-out to return: its countdown, the fall below the
 * world, a restart, and what must not carry over to the next use. The tests take objects from the
 * pool, run frames of 1/64 s and then look at the object, its body, its tweens or the contacts
 * that others saw. A penguin template that a test needs is written before its first pool call,
 * because the pool loads it then. Returned objects are not destroyed, so references to them stay
 * usable and the same address is expected on the next hand-out.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/Tweens.h"
#include "game/pool/IcebergPart.h"
#include "game/pool/ObjectsPool.h"
#include "game/pool/PoolingObject.h"
#include "tests/game/pool/PoolTest.h"

namespace FloeRunner {
namespace {

using engine::core::GameObject;
using engine::physics::Rigidbody;

class PoolingObjectTest : public testing::PoolTest {
protected:
    // The cast to a reference throws std::bad_cast if the template's object is not an IcebergPart,
    // so a wrong template fails the test at once.
    IcebergPart& Fragment(const glm::vec3& at, ObjectType type = ObjectType::SmallIcebergPart) {
        return dynamic_cast<IcebergPart&>(*Pool().CreateObject(type, at));
    }
    // Finds a played effect by name among the pool's direct children. Null means that it has not
    // been played yet, which the splash test uses as its waiting condition.
    engine::render::ParticleSystem* Effect(const char* name) {
        for (engine::core::Transform* child : Pool().GetTransform().Children()) {
            if (child->GetGameObject().Name() == name) {
                return child->GetGameObject().GetComponent<engine::render::ParticleSystem>();
            }
        }
        return nullptr;
    }
    // Ends the run as lost or won by the flag and restarts it. Pooled objects react within the
    // call: the tests check them with no frame in between.
    void RaiseRestart() {
        manager->EndGame(false);
        manager->Restart();
    }
};

TEST_F(PoolingObjectTest, TheLifetimeReturnsTheObjectAfterFiveUnpausedSeconds) {
    PoolingObject& object = Penguin(&Holder());
    Frames(kFramesPerSecond);
    object.SetPause(true);  // as the hub's pause raise does
    // Ten seconds, twice the whole lifetime, pass without moving the timer from 4.
    Frames(10 * kFramesPerSecond);
    EXPECT_FALSE(object.WaitInPool());
    EXPECT_EQ(object.Timer(), 4.0f);
    object.SetPause(false);
    // After 255 of the 256 frames 1/64 s is left, so the object is still out; the next frame
    // brings the timer to zero and returns it.
    Frames(4 * kFramesPerSecond - 1);
    EXPECT_FALSE(object.WaitInPool());
    Frame();
    EXPECT_TRUE(Parked(object));
    EXPECT_EQ(CellOf(ObjectType::Penguin).Count(), 1);
}

TEST_F(PoolingObjectTest, AnObjectBelowTheWorldReturnsInThatFrameWithTimeLeft) {
    PoolingObject& object = Penguin(&Holder());
    Frame();
    object.GetTransform().SetPosition(glm::vec3(1.0f, -10.5f, 2.0f));
    Frame();
    EXPECT_TRUE(Parked(object));
    // At most two frames have been counted, which leaves about 4.97 seconds, so the countdown
    // cannot be what returned it.
    EXPECT_GT(object.Timer(), 4.9f);
}

TEST_F(PoolingObjectTest, WithTheCountdownOffOnlyTheHolderOrARestartReturnsIt) {
    UsePenguinTemplate(R"(, "_destroyByTimer": false)");
    GameObject& holder = Holder();
    PoolingObject& held = Penguin(&holder);
    PoolingObject& loose = Penguin();
    // Six seconds, longer than the usual lifetime of five.
    Frames(6 * kFramesPerSecond);
    // Made after the six seconds, because this fragment still has its countdown and would have
    // been returned during them.
    IcebergPart& flying = Fragment(glm::vec3(0.0f, 300.0f, 0.0f));
    // With the countdown off the check for the fall below the world is off too, so the object
    // stays out even at -50.
    held.GetTransform().SetPosition(glm::vec3(0.0f, -50.0f, 0.0f));
    Frame();
    EXPECT_FALSE(held.WaitInPool());
    EXPECT_FALSE(loose.WaitInPool());
    ASSERT_FALSE(flying.WaitInPool());
    // A restart takes back the object without an owner and the flying fragment, but leaves the one
    // whose holder is alive.
    RaiseRestart();
    EXPECT_TRUE(Parked(loose));
    EXPECT_TRUE(Parked(flying));
    EXPECT_FALSE(held.WaitInPool());
    scene.Destroy(holder);
    Frame();
    RaiseRestart();  // its holder is gone
    EXPECT_TRUE(Parked(held));
}

TEST_F(PoolingObjectTest, ASinkingFragmentSplashesOnceAtTheWaterPerActivation) {
    IcebergPart& fragment = Fragment(glm::vec3(3.0f, 0.5f, 7.0f));
    engine::render::ParticleSystem* splash = nullptr;
    int frames = 0;
    // Waits for the effect to appear, for 200 frames at most. The counter runs on into the second
    // loop, whose limit of 400 covers both.
    while (!splash && frames++ < 200) {
        Frame();
        splash = Effect("bigSplashPE");
    }
    ASSERT_NE(splash, nullptr);
    ASSERT_FALSE(fragment.WaitInPool());
    const glm::vec3 at = fragment.GetTransform().Position();
    EXPECT_LT(at.y, 0.0f);
    // The splash takes x and z from the fragment but sits at height 0, although the fragment is
    // already lower.
    EXPECT_EQ(splash->GetTransform().Position(), glm::vec3(3.0f, 0.0f, 7.0f));
    EXPECT_TRUE(splash->IsEmitting());
    // A second splash would move it back.
    const glm::vec3 away(100.0f, 100.0f, 100.0f);
    splash->GetTransform().SetPosition(away);
    while (!fragment.WaitInPool() && frames++ < 400) {
        Frame();
    }
    ASSERT_TRUE(fragment.WaitInPool());  // fell below the world
    EXPECT_EQ(splash->GetTransform().Position(), away);
    // Returned by its own tick, it was not pushed again after its body was cleared.
    EXPECT_EQ(fragment.GetGameObject().GetComponent<Rigidbody>()->Velocity(), glm::vec3(0.0f));

    // The fragment comes off the stack as the same object, so a new splash shows that the mark of
    // the first one was cleared.
    IcebergPart& again = Fragment(glm::vec3(-4.0f, 0.5f, 1.0f));
    ASSERT_EQ(&again, &fragment);
    // Ends as soon as the splash leaves the far position, or after 100 frames if it never does.
    for (int i = 0; i < 100 && splash->GetTransform().Position() == away; ++i) {
        Frame();
    }
    EXPECT_EQ(splash->GetTransform().Position(), glm::vec3(-4.0f, 0.0f, 1.0f));
}

TEST_F(PoolingObjectTest, AFragmentIsPushedDownEveryFrameEvenWhilePaused) {
    IcebergPart& fragment = Fragment(glm::vec3(0.0f, 300.0f, 0.0f), ObjectType::BigIcebergPart);
    Rigidbody& body = *fragment.GetGameObject().GetComponent<Rigidbody>();
    // Only the push changes the velocity.
    body.SetUseGravity(false);
    body.SetDrag(0.0f);
    fragment.SetPause(true);
    Frames(3);
    // Each frame adds a downward impulse of 1, and velocity changes by impulse over mass. Three
    // frames give -3 / mass, for example -1.5 for a mass of 2.
    EXPECT_FLOAT_EQ(body.Velocity().y, -3.0f / body.Mass());
}

// The parameter tells whether the template sets _clearRigidbodyOnDisable.
class ParkedBodyTest : public PoolingObjectTest, public ::testing::WithParamInterface<bool> {};

TEST_P(ParkedBodyTest, ParkingStopsTheBodyOnlyWhenAskedTo) {
    const bool clear = GetParam();
    // Without the flag the field is left out, so that case tests the default. Gravity is off to
    // keep it from changing the velocity that is compared later.
    UsePenguinTemplate(clear ? R"(, "_clearRigidbodyOnDisable": true)" : "",
                       R"(, {"type": "Rigidbody", "useGravity": false})");
    PoolingObject& object = Penguin(&Holder());
    Rigidbody& body = *object.GetGameObject().GetComponent<Rigidbody>();
    const glm::vec3 velocity(1.0f, 2.0f, 3.0f);
    const glm::vec3 spin(0.0f, 4.0f, 0.0f);
    const glm::vec3 centre(0.0f, 7.0f, 0.0f);
    body.SetVelocity(velocity);
    body.SetAngularVelocity(spin);
    body.SetCenterOfMass(centre);
    Pool().ReturnToPool(object);
    // Lets a few frames pass while the object is parked, so the values are checked as they last
    // and not just at the moment of return.
    Frames(4);
    EXPECT_EQ(body.Velocity(), clear ? glm::vec3(0.0f) : velocity);
    EXPECT_EQ(body.AngularVelocity(), clear ? glm::vec3(0.0f) : spin);
    // Checks that clearing moves the centre of mass away from the value set above, without fixing
    // where it goes.
    EXPECT_EQ(body.CenterOfMass() == centre, !clear);
}

INSTANTIATE_TEST_SUITE_P(ClearRigidbodyOnDisable, ParkedBodyTest, ::testing::Bool());

// Leaves behind what a last use might: a routine and tweens on the object and its child.
class Busy : public engine::core::Component {
public:
    int steps = 0;
    // Never ends by itself: it counts once per frame until someone stops it, so a steady count
    // proves that the pool did.
    engine::core::Routine Count() {
        while (true) {
            ++steps;
            co_await engine::core::WaitFrames{1};
        }
    }
};

TEST_F(PoolingObjectTest, AnObjectHandedOutAgainCarriesNoRoutineOrTweenOfItsLastUse) {
    engine::tween::Tweens& tweens = *engine::tween::Tweens::Current();
    // Both ways to a second use are tried: through the stack, and straight from use when the kind
    // is at its maximum.
    for (const bool recycled : {false, true}) {
        SCOPED_TRACE(recycled ? "recycled at the maximum" : "returned and handed out");
        PoolingObject& object = Fragment(glm::vec3(0.0f, 300.0f, 0.0f), ObjectType::BigIcebergPart);
        GameObject& child = scene.CreateGameObject("Child", &object.GetTransform());
        Busy& busy = object.GetGameObject().AddComponent<Busy>();
        busy.StartRoutine(busy.Count());
        auto keep = [] { return 0.0f; };
        tweens.To(
            busy, keep, [](float) {}, 1.0f, 10.0f);
        tweens.To(
            child, keep, [](float) {}, 1.0f, 10.0f);
        tweens.To(
            object.GetGameObject(), keep, [](float) {}, 1.0f, 10.0f);
        // A tween on an object outside the pool is the control: it has to survive, or the pool
        // would be cancelling too much.
        GameObject& other = Holder("Other");
        tweens.To(
            other, keep, [](float) {}, 1.0f, 10.0f);
        Frames(2);
        // One tween each for the component, the child, the object and the outsider, all still
        // running after two frames.
        ASSERT_EQ(tweens.ActiveCount(), 4);
        PoolingObject* again = nullptr;
        if (recycled) {
            // Three more fragments bring the cell to its maximum of 4, so the next request takes
            // the oldest, which is the object under test.
            for (int i = 0; i < 3; ++i) {
                Fragment(glm::vec3(static_cast<float>(i), 300.0f, 0.0f),
                         ObjectType::BigIcebergPart);
            }
            again = Pool().CreateObject(ObjectType::BigIcebergPart, glm::vec3(0.0f, 200.0f, 0.0f));
        } else {
            Pool().ReturnToPool(object);
            again = Pool().CreateObject(ObjectType::BigIcebergPart, glm::vec3(0.0f, 200.0f, 0.0f));
        }
        ASSERT_EQ(again, &object);
        EXPECT_EQ(tweens.ActiveCount(), 1);  // only the one of the other object
        const int steps = busy.steps;
        Frames(3);
        EXPECT_EQ(busy.steps, steps);
        // Prepares the next round: with everything parked and the outsider's tween cancelled, that
        // round can again count exactly 4.
        Pool().ReturnAllObjectsToPool();
        tweens.Cancel(other);
    }
}

// Counts the trigger contacts that a still trigger sees.
class Contacts : public engine::core::Component {
public:
    std::vector<std::string> seen;

protected:
    void OnTriggerEnter(engine::physics::Collider&) override { seen.push_back("enter"); }
    // Repeated stays are stored as one, so the lists do not depend on how many steps ran. Enters
    // and exits are stored each time, so a doubled one would show.
    void OnTriggerStay(engine::physics::Collider&) override {
        if (seen.empty() || seen.back() != "stay") {
            seen.push_back("stay");
        }
    }
    void OnTriggerExit(engine::physics::Collider&) override { seen.push_back("exit"); }
};

TEST_F(PoolingObjectTest, AReusedObjectsTriggerContactEndsWithOneExitAndBeginsAnew) {
    UsePenguinTemplate("", R"(, {"type": "SphereCollider", "isTrigger": true, "radius": 0.5})");
    GameObject& gate = scene.CreateGameObject("Gate");
    // Both spheres lie at the origin, so they overlap as soon as the object is handed out.
    gate.AddComponent<engine::physics::SphereCollider>().SetTrigger(true);
    Contacts& contacts = gate.AddComponent<Contacts>();
    PoolingObject& object = Penguin(&Holder());
    Frames(4);
    EXPECT_EQ(contacts.seen, (std::vector<std::string>{"enter", "stay"}));
    Pool().ReturnToPool(object);
    Frames(4);
    EXPECT_EQ(contacts.seen, (std::vector<std::string>{"enter", "stay", "exit"}));
    // Handed out again where it was parked, it begins a contact of its own.
    EXPECT_EQ(&Penguin(&Holder()), &object);
    Frames(4);
    EXPECT_EQ(contacts.seen, (std::vector<std::string>{"enter", "stay", "exit", "enter", "stay"}));
    // Parked and handed out again between two steps, its contact still ends and begins anew.
    contacts.seen.clear();
    Pool().ReturnToPool(object);
    EXPECT_EQ(&Penguin(&Holder()), &object);
    // No frame has run since the return, so the exit is delivered during the calls themselves.
    // Without it the gate would take the new use for the old contact going on.
    EXPECT_EQ(contacts.seen, std::vector<std::string>{"exit"});
    Frames(4);
    EXPECT_EQ(contacts.seen, (std::vector<std::string>{"exit", "enter", "stay"}));
}

}  // namespace
}  // namespace FloeRunner
