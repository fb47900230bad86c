/*
 * Steps a physics world through the fixture's frame loop and compares what bodies do with values
 * worked out by hand, or with a second body. Tests place objects with Box and Body, change them
 * between frames, and read velocity, pose or trigger counts after Steps, where a frame is one
 * physics step of 0.02 seconds. Where several cases share one scene, the objects of a case are
 * destroyed before the next is built, because the cases reuse the same places. The last test reads
 * the component registry and a body's defaults without stepping.
 */
#include <gtest/gtest.h>

#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RegisterPhysicsComponents.h"
#include "engine/physics/Rigidbody.h"
#include "tests/engine/physics/PhysicsTest.h"

namespace engine::physics {
namespace {

// Compares axis by axis, so that a failure names the component. The tolerance is absolute, so
// callers loosen it for larger numbers such as angles in degrees.
void ExpectNear(const glm::vec3& actual, const glm::vec3& expected, float tolerance = 1e-4f) {
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(actual[i], expected[i], tolerance) << "component " << i;
    }
}

// Counts the enters its own object receives. The count is never reset, so a test compares it with
// the total since the component was added.
class Enters final : public core::Component {
public:
    int count = 0;

protected:
    void OnTriggerEnter(Collider& /*other*/) override { ++count; }
};

class RigidbodyTest : public PhysicsTest {
protected:
    /// An object with a unit box collider at `position`.
    core::GameObject& Box(const glm::vec3& position, bool trigger = false) {
        core::GameObject& object = scene.CreateGameObject("object");
        object.GetTransform().SetPosition(position);
        object.AddComponent<BoxCollider>().SetTrigger(trigger);
        return object;
    }
    /// Such an object with a body.
    Rigidbody& Body(const glm::vec3& position, bool trigger = false) {
        return Box(position, trigger).AddComponent<Rigidbody>();
    }
};

TEST_F(RigidbodyTest, GravityAddsItsPullEveryStep) {
    Rigidbody& body = Body(glm::vec3(0.0f));
    constexpr int kSteps = 10;
    Steps(kSteps);
    // 9.81 × 0.02 × 10 gives a speed of 1.962 downwards. This relies on a new body having gravity
    // on and no drag.
    EXPECT_NEAR(body.Velocity().y, -9.81f * kStep * kSteps, 1e-4f);
    // Each step moves by the velocity at its end: -9.81·0.02²·(1 + 2 + ... + 10).
    EXPECT_NEAR(body.GetTransform().Position().y, -9.81f * kStep * kStep * 55.0f, 1e-4f);
}

TEST_F(RigidbodyTest, OneStepChangesTheVelocityByHand) {
    const struct {
        const char* what;
        std::function<void(Rigidbody&)> setUp;
        // `before` is read straight after setUp and shows what takes effect at once: an impulse
        // has already changed the velocity, while a force waits for the step.
        glm::vec3 before, after;  // velocity before and after the step
    } cases[] = {
        {"force: 10 / 2 × 0.02",
         [](Rigidbody& b) { b.AddForce(glm::vec3(10, 0, 0)); },
         {0, 0, 0},
         {0.1f, 0, 0}},
        {"impulse: 4 / 2 at once",
         [](Rigidbody& b) { b.AddForce(glm::vec3(4, 0, 0), ForceMode::Impulse); },
         {2, 0, 0},
         {2, 0, 0}},
        {"drag 5: × 1 / (1 + 5 × 0.02)",
         [](Rigidbody& b) {
             b.SetDrag(5.0f);
             b.SetVelocity(glm::vec3(0, 0, 1.1f));
         },
         {0, 0, 1.1f},
         {0, 0, 1.0f}},
        {"kinematic: forces do nothing",
         [](Rigidbody& b) {
             b.SetKinematic(true);
             b.AddForce(glm::vec3(4, 0, 0), ForceMode::Impulse);
         },
         {0, 0, 0},
         {0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Rigidbody& body = Body(glm::vec3(0.0f));
        body.SetMass(2.0f);
        body.SetUseGravity(false);
        // Runs after the mass is set, because an impulse is divided by the mass when it is added:
        // 4 / 2 = 2.
        c.setUp(body);
        ExpectNear(body.Velocity(), c.before);
        Steps(1);
        ExpectNear(body.Velocity(), c.after);
        // The next body starts at the origin too, and would overlap this one if it stayed.
        scene.Destroy(body.GetGameObject());
    }
}

TEST_F(RigidbodyTest, WithoutGravityABodyStaysStill) {
    Rigidbody& body = Body(glm::vec3(1, 2, 3));
    body.SetUseGravity(false);
    Steps(20);
    ExpectNear(body.Velocity(), glm::vec3(0.0f));
    ExpectNear(body.GetTransform().Position(), glm::vec3(1, 2, 3));
}

TEST_F(RigidbodyTest, PositionAndRotationAreWrittenBack) {
    Rigidbody& body = Body(glm::vec3(0.0f));
    body.SetUseGravity(false);
    body.SetVelocity(glm::vec3(1, 0, 0));
    body.SetAngularVelocity(glm::vec3(0, std::numbers::pi_v<float>, 0));  // half a turn a second
    Steps(1);
    // One step covers 1 × 0.02 units and 180 × 0.02 = 3.6 degrees. Angular velocity is in radians
    // per second, Euler angles are in degrees.
    ExpectNear(body.GetTransform().Position(), glm::vec3(0.02f, 0, 0));
    ExpectNear(body.GetTransform().EulerAngles(), glm::vec3(0, 3.6f, 0), 1e-3f);
}

TEST_F(RigidbodyTest, KinematicBodiesFollowTheirTransform) {
    Rigidbody& body = Body(glm::vec3(0.0f));
    body.SetKinematic(true);
    for (int i = 1; i <= 5; ++i) {
        // The transform is the input here: the step must leave the new position alone and not
        // write an older pose over it.
        body.GetTransform().SetPosition(glm::vec3(0.1f * static_cast<float>(i), 0, 0));
        Steps(1);
        ExpectNear(body.GetTransform().Position(), glm::vec3(0.1f * static_cast<float>(i), 0, 0));
    }
}

TEST_F(RigidbodyTest, AKinematicBodyMovedIntoAStillBoxEnters) {
    // The trigger is once the mover and once the still box. The hook is counted on the mover both
    // times, so the side that is not the trigger must hear of the contact too.
    for (const bool moverIsTrigger : {true, false}) {
        SCOPED_TRACE(moverIsTrigger ? "kinematic trigger, solid box" : "kinematic box, trigger");
        Box(glm::vec3(0.0f), !moverIsTrigger);
        Rigidbody& mover = Body(glm::vec3(-3, 0, 0), moverIsTrigger);
        mover.SetKinematic(true);
        Enters& enters = mover.GetGameObject().AddComponent<Enters>();
        Steps(1);
        EXPECT_EQ(enters.count, 0);
        // Unit boxes touch when their centres are 1 apart, so 0.8 overlaps by 0.2, while the start
        // at 3 left a gap of 2.
        mover.GetTransform().SetPosition(glm::vec3(-0.8f, 0, 0));
        Steps(1);
        EXPECT_EQ(enters.count, 1);
        for (core::GameObject* root : scene.Roots()) {
            scene.Destroy(*root);
        }
        // A frame without the old objects, so that the next case starts with nothing left at these
        // places.
        Steps(1);
    }
}

TEST_F(RigidbodyTest, CentreOfMassAndInertiaGoBackToTheAutomaticValues) {
    core::GameObject& object = scene.CreateGameObject("object");
    object.AddComponent<BoxCollider>().SetSize(glm::vec3(1, 2, 3));
    Rigidbody& body = object.AddComponent<Rigidbody>();
    body.SetMass(2.0f);
    body.SetUseGravity(false);
    Steps(1);
    // A box of mass m and size (x, y, z): m/12 · (y² + z², x² + z², x² + y²).
    const glm::vec3 inertia = glm::vec3(13, 10, 5) * (2.0f / 12.0f);
    // With m = 2 and size (1, 2, 3) the sums of squares are 4 + 9, 1 + 9 and 1 + 4, each times
    // 2/12: about (2.17, 1.67, 0.83).
    ExpectNear(body.InertiaTensor(), inertia);
    ExpectNear(body.CenterOfMass(), glm::vec3(0.0f));

    object.AddComponent<BoxCollider>().SetCenter(glm::vec3(2, 0, 0));
    Steps(1);
    // The mean is not weighted by volume: the boxes have volumes 6 and 1, yet (0 + 2) / 2 = 1.
    ExpectNear(body.CenterOfMass(), glm::vec3(1, 0, 0));  // mean of the two centres
    // Kept to compare with after the reset, which must work the value out from both boxes again
    // and not go back to that of the first.
    const glm::vec3 twoBoxes = body.InertiaTensor();

    body.SetCenterOfMass(glm::vec3(0.5f, 0, 0));
    body.SetInertiaTensor(glm::vec3(1, 2, 3));
    Steps(1);
    ExpectNear(body.CenterOfMass(), glm::vec3(0.5f, 0, 0));
    ExpectNear(body.InertiaTensor(), glm::vec3(1, 2, 3));
    ExpectNear(object.GetTransform().Position(), glm::vec3(0.0f));  // still, wherever the centre

    body.ResetCenterOfMass();
    body.ResetInertiaTensor();
    Steps(1);
    ExpectNear(body.CenterOfMass(), glm::vec3(1, 0, 0));
    ExpectNear(body.InertiaTensor(), twoBoxes);
}

TEST_F(RigidbodyTest, LayersThatDoNotCollidePassThroughEachOther) {
    for (const bool collide : {false, true}) {
        SCOPED_TRACE(collide ? "layers collide" : "layers do not collide");
        world.SetLayersCollide(1, 2, collide);
        // Set as (1, 2) and asked as (2, 1): the order of the two layers must not matter.
        ASSERT_EQ(world.LayersCollide(2, 1), collide);
        Box(glm::vec3(-3, 0, 0));  // walls on layer 0
        Box(glm::vec3(3, 0, 0));
        Enters& gate = Box(glm::vec3(0.0f), true).AddComponent<Enters>();  // on layer 0 too
        Rigidbody* bodies[2] = {&Body(glm::vec3(-1, 0, 0)), &Body(glm::vec3(1, 0, 0))};
        for (int i = 0; i < 2; ++i) {
            Rigidbody& body = *bodies[i];
            // The bodies go on layers 1 and 2. Only that pair is switched, so both still meet the
            // walls and the gate on layer 0.
            body.GetGameObject().GetComponent<BoxCollider>()->SetLayer(i + 1);
            body.SetUseGravity(false);
            body.SetDrag(0.0f);
            body.SetVelocity(glm::vec3(i == 0 ? 5.0f : -5.0f, 0, 0));
        }
        Steps(40);  // 4 units at full speed: through each other, then against the walls
        // Without a collision the first body heads from -1 towards 3, but the wall's near face is
        // at 2.5, which stops its centre near 2. The limit of 2.05 leaves a little room for that
        // contact. When the layers collide, the other body comes at the same speed from the right,
        // so the first must stay left of the middle.
        const float x = bodies[0]->GetTransform().Position().x;
        if (collide) {
            EXPECT_LT(x, 0.0f);
        } else {
            EXPECT_GT(x, 1.0f);
            EXPECT_LT(x, 2.05f);
            EXPECT_GT(bodies[1]->GetTransform().Position().x, -2.05f);
        }
        EXPECT_EQ(gate.count, 2);  // the trigger on layer 0 meets both
        for (core::GameObject* root : scene.Roots()) {
            scene.Destroy(*root);
        }
        Steps(1);
    }
}

// Thrown pieces: a layer that meets no layer makes no pairs at all, not even with a trigger they
// fall through, and its bodies still fall; once it meets a layer again, a collider of it that
// has been at rest all along pairs from the next step.
TEST_F(RigidbodyTest, ALayerThatMeetsNothingMakesNoPairsButItsBodiesFall) {
    constexpr int kPieces = 9;
    // Covers the pieces' own layer as well, so the pieces do not meet each other either.
    for (int layer = 0; layer < PhysicsWorld::kLayerCount; ++layer) {
        world.SetLayersCollide(kPieces, layer, false);
    }
    Box(glm::vec3(0, -1, 0)).GetComponent<BoxCollider>()->SetSize(glm::vec3(10, 0.2f, 10));
    core::GameObject& gate = Box(glm::vec3(0.0f), true);
    gate.GetComponent<BoxCollider>()->SetSize(glm::vec3(2, 1, 2));
    Enters& entered = gate.AddComponent<Enters>();
    std::vector<Rigidbody*> pieces;
    for (int i = 0; i < 5; ++i) {
        // Centres 0.1 apart make these unit boxes overlap from the start. Were they to collide,
        // they would push each other and spoil the free fall checked below.
        Rigidbody& piece = Body(glm::vec3(0.1f * static_cast<float>(i), 0, 0));
        piece.GetGameObject().GetComponent<BoxCollider>()->SetLayer(kPieces);
        pieces.push_back(&piece);
    }
    // Has no body and stays put, overlapping the gate: it reaches from 0.5 to 1.5 along Z, the
    // gate from -1 to 1.
    Box(glm::vec3(0, 0, 1), true).GetComponent<BoxCollider>()->SetLayer(kPieces);
    constexpr int kSteps = 30;
    Steps(kSteps);
    EXPECT_EQ(entered.count, 0);
    EXPECT_EQ(world.TriggerPairCount(), 0);
    for (const Rigidbody* piece : pieces) {
        // Through the floor and each other, as if nothing were there.
        EXPECT_NEAR(piece->Velocity().y, -9.81f * kStep * kSteps, 1e-3f);
        // 1 + 2 + ... + 30 = 465, so the pieces end near y = -1.82, below the floor at -1.
        EXPECT_NEAR(piece->GetTransform().Position().y, -9.81f * kStep * kStep * 465.0f, 1e-3f);
    }
    // Nothing is moved or touched besides the layer table, so this change alone must make the
    // resting pair appear.
    world.SetLayersCollide(kPieces, 0, true);
    Steps(1);
    EXPECT_EQ(entered.count, 1);  // the still trigger, not the pieces far below
}

// A body that meets nothing is moved outside Bullet's contacts and solver: it must fly, turn and
// take forces exactly as a body that meets everything but has nothing near it.
TEST_F(RigidbodyTest, ABodyThatMeetsNothingMovesAsOneWithNothingNear) {
    constexpr int kLoose = 9;
    for (int layer = 0; layer < PhysicsWorld::kLayerCount; ++layer) {
        world.SetLayersCollide(kLoose, layer, false);
    }
    // Far enough apart that the body that meets everything never comes near the other.
    const glm::vec3 starts[] = {{0, 0, 0}, {100, 0, 0}};
    Rigidbody& near = Body(starts[0]);
    Rigidbody& loose = Body(starts[1]);
    loose.GetGameObject().GetComponent<BoxCollider>()->SetLayer(kLoose);
    for (Rigidbody* body : {&near, &loose}) {
        body->SetVelocity(glm::vec3(1, 2, 3));
        body->SetAngularVelocity(glm::vec3(0.5f, 1, -2));
        body->SetDrag(0.5f);
    }
    for (int step = 0; step < 25; ++step) {
        // Both get the same force before each step, so that any difference comes from how the two
        // are moved.
        near.AddForce(glm::vec3(2, 0, 1));
        loose.AddForce(glm::vec3(2, 0, 1));
        Steps(1);
    }
    // Compares the distance travelled. The near body started at the origin, so its position
    // already is that distance.
    ExpectNear(loose.GetTransform().Position() - starts[1], near.GetTransform().Position());
    ExpectNear(loose.Velocity(), near.Velocity());
    ExpectNear(loose.AngularVelocity(), near.AngularVelocity());
    // A quaternion and its negative are the same rotation, hence the absolute value. A dot product
    // of 0.99999 allows a difference of about half a degree.
    EXPECT_GT(std::abs(glm::dot(loose.GetTransform().Rotation(), near.GetTransform().Rotation())),
              0.99999f);
    // Keeps the comparison from passing just because both bodies had stopped turning. They start
    // at a rate of about 2.3.
    EXPECT_GT(glm::length(near.AngularVelocity()), 1.0f) << "still turning";
}

TEST_F(RigidbodyTest, TemplatesKnowTheBodyAndItsFields) {
    RegisterPhysicsComponents();
    const auto& registry = assets::ComponentRegistry::Global();
    const assets::ComponentType* body = registry.Find("Rigidbody");
    // Stops the test here if the type is not found, as the loop below uses the pointer.
    ASSERT_TRUE(body);
    for (const char* field : {"mass", "drag", "angularDrag", "useGravity", "isKinematic",
                              "velocity", "angularVelocity"}) {
        EXPECT_NE(body->FindField(field), nullptr) << field;
    }
    EXPECT_NE(registry.Find("BoxCollider")->FindField("layer"), nullptr);
    // Made without an object or a scene, so these are the values a body has before anything sets
    // them. The fall tests above count on the zero drag and the gravity.
    const Rigidbody defaults;
    EXPECT_EQ(defaults.Mass(), 1.0f);
    EXPECT_EQ(defaults.Drag(), 0.0f);
    EXPECT_EQ(defaults.AngularDrag(), 0.05f);
    EXPECT_TRUE(defaults.UseGravity());
    EXPECT_FALSE(defaults.IsKinematic());
}

}  // namespace
}  // namespace engine::physics
