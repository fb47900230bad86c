/*
 * Checks the overlap test used for trigger boxes against Bullet's own box-box detector on 20000
 * random pairs, then on two hand-computed placements. Both get the same transforms and half
 * extents and must agree on whether the boxes touch; the sign of the returned depth decides, and
 * the normal is checked only when it is positive. The last test runs a whole world instead, to see
 * that a pair goes back to solid contact when its trigger flag is cleared.
 */
#include <gtest/gtest.h>

#include <random>

#include <BulletCollision/CollisionDispatch/btBoxBoxDetector.h>
#include <btBulletCollisionCommon.h>

#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/TriggerBoxAlgorithm.h"
#include "tests/engine/physics/PhysicsTest.h"

namespace engine::physics {
namespace {

// Whether Bullet's own box-box test finds the boxes pressed into each other.
class Deepest final : public btDiscreteCollisionDetectorInterface::Result {
public:
    bool touching = false;
    void setShapeIdentifiersA(int, int) override {}
    void setShapeIdentifiersB(int, int) override {}
    // Bullet passes a signed distance here, negative when the boxes penetrate. One such point is
    // enough, and a distance of exactly zero does not count as touching.
    void addContactPoint(const btVector3&, const btVector3&, btScalar depth) override {
        touching = touching || depth < 0.0f;
    }
};

bool BulletFindsThemTouching(const btTransform& a, const btVector3& halfA, const btTransform& b,
                             const btVector3& halfB) {
    btBoxShape boxA(halfA);
    btBoxShape boxB(halfB);
    boxA.setMargin(0.0f);
    boxB.setMargin(0.0f);
    btBoxBoxDetector detector(&boxA, &boxB);
    btDiscreteCollisionDetectorInterface::ClosestPointInput input;
    input.m_transformA = a;
    input.m_transformB = b;
    Deepest result;
    detector.getClosestPoints(input, result, nullptr);
    return result.touching;
}

TEST(TriggerBoxAlgorithmTest, FindsTheSameBoxesTouchingAsBulletsBoxBoxTest) {
    // The fixed seed repeats the same sequence on each run, so the case number in a failure leads
    // back to the same pair of boxes.
    std::mt19937 random(7);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    std::uniform_real_distribution<float> size(0.05f, 1.5f);
    const auto placement = [&](float spread) {
        // The last component lies between 0.5 and 2.5, so the quaternion cannot have zero length
        // when it is normalized.
        btQuaternion rotation(unit(random), unit(random), unit(random), unit(random) + 1.5f);
        rotation.normalize();
        return btTransform(rotation, btVector3(unit(random), unit(random), unit(random)) * spread);
    };
    int touching = 0;
    int apartOnlyByAnEdgeAxis = 0;
    for (int i = 0; i < 20000; ++i) {
        const btVector3 halfA(size(random), size(random), size(random));
        const btVector3 halfB(size(random), size(random), size(random));
        const btTransform a = placement(0.5f);
        const btTransform b = placement(2.0f);
        btVector3 normal;
        const btScalar depth = TriggerBoxAlgorithm::Overlap(a, halfA, b, halfB, normal);
        ASSERT_EQ(depth > 0.0f, BulletFindsThemTouching(a, halfA, b, halfB)) << "case " << i;
        touching += depth > 0.0f ? 1 : 0;
        if (depth > 0.0f) {
            // The normal is a unit face normal that points from b toward a.
            EXPECT_NEAR(normal.length(), 1.0f, 1e-5f) << "case " << i;
            EXPECT_GE(normal.dot(a.getOrigin() - b.getOrigin()), -1e-5f) << "case " << i;
        } else {
            // Apart, though along every face axis the boxes overlap.
            const btMatrix3x3 r = a.getBasis().transposeTimes(b.getBasis());
            const btMatrix3x3 absR = r.absolute();
            const btVector3 t = (b.getOrigin() - a.getOrigin()) * a.getBasis();
            bool facesOverlap = true;
            for (int k = 0; k < 3; ++k) {
                // For each k, the first line tests a's face axis and the second b's. The centre
                // distance along the axis must be less than one box's half extent plus the other's
                // projected reach, which is why absR is read by row for a and by column for b.
                facesOverlap =
                    facesOverlap && btFabs(t[k]) < halfA[k] + halfB.dot(absR[k]) &&
                    btFabs(t.dot(r.getColumn(k))) < halfA.dot(absR.getColumn(k)) + halfB[k];
            }
            // If all six face axes overlap and the boxes are still apart, only an axis from the
            // cross product of two edges can separate them. Counting these cases proves that the
            // sample reaches that part of the test.
            apartOnlyByAnEdgeAxis += facesOverlap ? 1 : 0;
        }
    }
    // The sample holds every kind of case.
    EXPECT_GT(touching, 2000);
    EXPECT_LT(touching, 18000);
    EXPECT_GT(apartOnlyByAnEdgeAxis, 50);
}

TEST(TriggerBoxAlgorithmTest, BoxesThatOnlyShareAFaceDoNotTouch) {
    const btVector3 half(0.5f, 0.5f, 0.5f);
    btVector3 normal;
    const btTransform a = btTransform::getIdentity();
    // The centres are 1.0 apart and the half extents add up to 1.0, so the depth is zero, which
    // must not count as touching.
    EXPECT_LE(TriggerBoxAlgorithm::Overlap(
                  a, half, btTransform(btQuaternion::getIdentity(), btVector3(1.0f, 0.0f, 0.0f)),
                  half, normal),
              0.0f);
    // The overlap is 1.0 - 0.9 = 0.1 along x and 1.0 - 0.2 = 0.8 along y. The smaller one is the
    // depth, and the normal points along -x, from the second box toward the first.
    EXPECT_NEAR(TriggerBoxAlgorithm::Overlap(
                    a, half, btTransform(btQuaternion::getIdentity(), btVector3(0.9f, 0.2f, 0.0f)),
                    half, normal),
                0.1f, 1e-6f);
    EXPECT_EQ(normal, btVector3(-1.0f, 0.0f, 0.0f));
}

class TurnedFloorTest : public PhysicsTest {};

// A pair made while one box was a trigger gets the solid algorithm back once it is solid again,
// which presses where the boxes meet: a box standing with its centre past the floor's edge falls
// off.
TEST_F(TurnedFloorTest, ABoxFallsOffTheEdgeOfAFloorThatWasATrigger) {
    // The box spans x from 4.7 to 5.7 and the floor ends at 5, so they overlap, but the centre has
    // no support. Its underside at 0.48 is already just below the floor's top at 0.5, so the pair
    // exists from the first step.
    core::GameObject& box = scene.CreateGameObject("box");
    box.GetTransform().SetPosition(glm::vec3(5.2f, 0.98f, 0.0f));
    box.AddComponent<BoxCollider>();
    box.AddComponent<Rigidbody>();
    core::GameObject& floor = scene.CreateGameObject("floor");
    BoxCollider& floorBox = floor.AddComponent<BoxCollider>();
    floorBox.SetSize(glm::vec3(10.0f, 1.0f, 10.0f));
    floorBox.SetTrigger(true);
    // This step must run while the floor is still a trigger; otherwise the pair would be made
    // solid from the start.
    Steps(1);
    floorBox.SetTrigger(false);
    Steps(100);
    // Resting on the floor would keep the centre near 1.0, so a height below 0.5 means the box
    // fell.
    EXPECT_LT(box.GetTransform().Position().y, 0.5f);
}

}  // namespace
}  // namespace engine::physics
