#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <string>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Rotation.h"
#include "engine/physics/Rigidbody.h"
#include "game/ice/IceTriangle.h"
#include "game/pool/ObjectsPool.h"
#include "tests/game/crowd/TrackTest.h"

namespace FloeRunner {
namespace {

using engine::core::GameObject;

constexpr float kStep = 0.02f;  // one physics step per frame
// Plates touched at once where a chance counts.
constexpr int kTrials = 2000;

// Degrees of the rotation `q` from the identity.
float Degrees(const glm::quat& q) {
    return glm::degrees(2.0f * std::atan2(glm::length(glm::vec3(q.x, q.y, q.z)), std::abs(q.w)));
}

// Plates placed beside the ship's track (x = 10 on) of the shipped ice field, touched by
// stand-ins tagged like the ship or an iceberg, once a run is on. One physics step per frame.
class IceTriangleTest : public testing::TrackTest {
protected:
    IceTriangleTest() : TrackTest(250.0f, nullptr, kStep) {
        // Pieces of mass 1 without drag, so that a piece's first step shows the force it got.
        overlay.Write("Prefabs/smallIceTriangle.json", R"({"name": "smallIceTriangle",
            "components": [
              {"type": "PoolingObject", "_type": "SmallIceTriangle", "_lifetime": 3},
              {"type": "Rigidbody", "mass": 1, "drag": 0}]})");
        Place(R"({"template": "Prefabs/iceField"})");
    }

    // A plate of `size` x 1 x `size` at `at`, unturned.
    static std::string PlateJson(const glm::vec3& at, float size) {
        return R"({"name": "Plate", "position": [)" + std::to_string(at.x) + ", " +
               std::to_string(at.y) + ", " + std::to_string(at.z) +
               R"(], "components": [{"type": "IceTriangle"},
                   {"type": "BoxCollider", "size": [)" +
               std::to_string(size) + ", 1, " + std::to_string(size) + "]}]}";
    }
    GameObject& Plate(const glm::vec3& at, float size = 4.0f) { return Place(PlateJson(at, size)); }
    // `count` plates of size 1, 4 apart in a row beside the track, each touched `reach` in front
    // of its pivot by a stand-in of the ship once the run is on; the frame in which the contacts
    // begin has run.
    std::vector<GameObject*> TouchedPlates(int count, float reach) {
        std::string plates;
        for (int i = 0; i < count; ++i) {
            plates += (i == 0 ? "" : ", ") +
                      PlateJson({10.0f + 4.0f * static_cast<float>(i), 0, 0}, 1.0f);
        }
        engine::core::Transform& row =
            Place(R"({"name": "Plates", "children": [)" + plates + "]}").GetTransform();
        Tap();
        std::vector<GameObject*> touched;
        for (int i = 0; i < count; ++i) {
            GameObject& plate = row.Child(i).GetGameObject();
            Toucher(plate.GetTransform().Position() + glm::vec3(0, 0, reach), "Player");
            touched.push_back(&plate);
        }
        Frame();
        return touched;
    }
    GameObject& Toucher(const glm::vec3& at, const char* tag) {
        GameObject& box = Stranger(at);
        box.SetTag(tag);
        return box;
    }
    static bool Whole(const GameObject& plate) {
        return State(plate, "IceTriangle")["_isActive"].get<bool>();
    }
    static float ContactTime(const GameObject& plate) {
        return State(plate, "IceTriangle")["_contactTime"].get<float>();
    }
    // The ice pieces handed out and not yet back, but for the ship's own in the ice field.
    std::vector<PoolingObject*> Pieces() {
        std::vector<PoolingObject*> out;
        if (ObjectsPool* pool = ObjectsPool::Current()) {
            for (const auto& piece : pool->Cell(ObjectType::SmallIceTriangle)->ExistingObjects()) {
                if (piece.Get() && !piece->WaitInPool() && piece->GetTransform().Position().x > 5) {
                    out.push_back(piece.Get());
                }
            }
        }
        return out;
    }
};

TEST_F(IceTriangleTest, NothingTouchesAPlateBeforeTheRunOrWhileTheGameIsPaused) {
    GameObject& plate = Plate({10, 0, 0});
    Toucher({10, 0, 0.5f}, "Player");
    Frames(30);
    EXPECT_TRUE(plate.ActiveSelf());
    EXPECT_EQ(plate.GetTransform().Position(), glm::vec3(10, 0, 0));
    EXPECT_EQ(ContactTime(plate), 0.0f);

    Tap();
    static_cast<IPausable*>(plate.GetComponent<IceTriangle>())->SetPause(true);  // as the hub does
    Frames(30);
    EXPECT_TRUE(plate.ActiveSelf());
    EXPECT_EQ(ContactTime(plate), 0.0f);
}

// A plate tips about (0, 1, 0) x n at 2 d 90 degrees per second, lowering the side toward the
// ship, and is pushed away by v dt (1 + r).
TEST_F(IceTriangleTest, ContinuedContactTipsAtARateThatGrowsWithTheReach) {
    struct Case {
        float reach;
        float degreesPerSecond;
    };
    float x = 10.0f;
    for (const Case c : {Case{0.5f, 90.0f}, Case{0.25f, 45.0f}}) {
        SCOPED_TRACE(c.reach);
        GameObject& plate = Plate({x, 0, 0});
        if (!manager->SessionStarted()) {
            Tap();
        }
        Toucher({x, 0, c.reach}, "Player");
        Frame();  // the contact begins
        ASSERT_TRUE(plate.ActiveSelf()) << "broken by the first contact's chance";
        Frame();  // and goes on
        const engine::core::Transform& t = plate.GetTransform();
        EXPECT_NEAR(Degrees(t.Rotation()), c.degreesPerSecond * kStep, 1e-3f);
        EXPECT_LT(t.Forward().y, 0.0f);  // the side toward the ship dips
        const float pushed = -t.Position().z;
        EXPECT_GE(pushed, c.reach * kStep * 0.999f);
        EXPECT_LE(pushed, 2.0f * c.reach * kStep * 1.001f);
        EXPECT_NEAR(ContactTime(plate), kStep, 1e-6f);
        x += 10.0f;
    }
}

// The ship's first touch breaks a plate by the chance 0.1: about 200 of 2,000, within four
// standard deviations (13.4) and far from what 0.05 or 0.15 would break.
TEST_F(IceTriangleTest, TheShipsFirstTouchBreaksAboutOnePlateInTen) {
    const std::vector<GameObject*> plates = TouchedPlates(kTrials, 0.4f);
    const auto broken = std::count_if(plates.begin(), plates.end(),
                                      [](const GameObject* plate) { return !plate->ActiveSelf(); });
    EXPECT_GE(broken, 150);
    EXPECT_LE(broken, 250);
}

// The push v dt (1 + r), with r even between 0 and 1: from once to twice the reach x dt, half-way
// on average.
TEST_F(IceTriangleTest, APushMovesAPlateOnceToTwiceItsReachEvenlySpread) {
    constexpr float kReach = 0.4f;
    std::vector<GameObject*> plates = TouchedPlates(kTrials, kReach);
    std::erase_if(plates, [](const GameObject* plate) { return !plate->ActiveSelf(); });
    ASSERT_GT(plates.size(), 1600u);
    Frame();  // the first continued contact
    // In units of the reach x dt.
    std::vector<float> pushes;
    for (const GameObject* plate : plates) {
        const glm::vec3 at = plate->GetTransform().Position();
        EXPECT_NEAR(at.y, 0.0f, 1e-6f);
        pushes.push_back(-at.z / (kReach * kStep));
    }
    const auto [least, most] = std::minmax_element(pushes.begin(), pushes.end());
    EXPECT_GE(*least, 0.999f);
    EXPECT_LT(*least, 1.05f);
    EXPECT_GT(*most, 1.95f);
    EXPECT_LE(*most, 2.001f);
    const float mean =
        std::accumulate(pushes.begin(), pushes.end(), 0.0f) / static_cast<float>(pushes.size());
    EXPECT_NEAR(mean, 1.5f, 0.05f);
}

TEST_F(IceTriangleTest, APlateBreaksNearItsPivotAtOnceAndOtherwiseAfterBreakTime) {
    Tap();
    GameObject& near = Plate({10, 0, 0});
    Toucher({10, 0, 0.15f}, "Player");
    Frames(2);
    EXPECT_FALSE(near.ActiveSelf());
    EXPECT_TRUE(Whole(near));  // hidden by the ship, nothing thrown
    EXPECT_TRUE(Pieces().empty());

    GameObject& far = Plate({20, 0, 0});
    Toucher({20, 0, 0.3f}, "Player");
    Frame();  // the contact begins
    int steps = 0;
    while (far.ActiveSelf() && steps < 100) {
        Frame();
        ++steps;
    }
    // 0.3 s of 0.02 s steps, give or take the rounding of their sum.
    EXPECT_GE(steps, 15);
    EXPECT_LE(steps, 16);
}

// An iceberg breaks a plate on first contact, with no chance drawn; pieces only when it stands
// more than 1 away.
TEST_F(IceTriangleTest, AnIcebergBreaksAPlateAtOnceAndPiecesFlyOnlyFromFarEnough) {
    Tap();
    struct Case {
        float distance;
        std::size_t pieces;
    };
    float x = 10.0f;
    std::size_t thrown = 0;
    for (const Case c : {Case{1.0f, 0}, Case{1.01f, 4}}) {
        SCOPED_TRACE(c.distance);
        GameObject& plate = Plate({x, 0, 0});
        Toucher({x - c.distance, 0, 0}, "Iceberg");
        Frame();
        EXPECT_FALSE(plate.ActiveSelf());
        EXPECT_EQ(Whole(plate), c.pieces == 0);
        thrown += c.pieces;
        EXPECT_EQ(Pieces().size(), thrown);
        x += 10.0f;
    }
}

// A plate 2 to the right of what breaks it, which stands 0.5 higher: F = (20, 5, 0), the same for
// all four pieces, which lie at the plate's points, the last turned half round.
TEST_F(IceTriangleTest, PiecesAreThrownAwayFromTheBreakerWithTheReflectedOffset) {
    Tap();
    GameObject& plate = Plate({12, 0, 0});
    plate.GetTransform().SetRotation(engine::math::AngleAxis(30.0f, {0, 1, 0}));
    Toucher({10, 0.5f, 0}, "Iceberg");
    Frame();  // breaks; the pieces get their force
    const std::vector<PoolingObject*> pieces = Pieces();
    ASSERT_EQ(pieces.size(), 4u);
    const engine::core::Transform& t = plate.GetTransform();
    const glm::vec3 points[] = {{0, 0, 0.75f}, {-0.5f, 0, 0.25f}, {0.5f, 0, 0.25f}, {0, 0, 0.5f}};
    std::vector<glm::vec3> starts;
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const engine::core::Transform& piece = pieces[static_cast<std::size_t>(i)]->GetTransform();
        const glm::vec3 expected = t.TransformPoint(points[i]);
        EXPECT_NEAR(glm::distance(piece.Position(), expected), 0.0f, 1e-5f);
        const glm::quat rotation =
            i == 3 ? t.Rotation() * engine::math::AngleAxis(180.0f, {0, 1, 0}) : t.Rotation();
        EXPECT_GT(std::abs(glm::dot(piece.Rotation(), rotation)), 0.99999f);
    }
    Frame();  // the pieces' first step: v = (F / m + g) dt with m = 1
    for (PoolingObject* piece : pieces) {
        const glm::vec3 v =
            piece->GetGameObject().GetComponent<engine::physics::Rigidbody>()->Velocity();
        const glm::vec3 force = v / kStep - glm::vec3(0, -9.81f, 0);
        EXPECT_NEAR(force.x, 20.0f, 1e-3f);
        EXPECT_NEAR(force.y, 5.0f, 1e-3f);
        EXPECT_NEAR(force.z, 0.0f, 1e-3f);
    }
}

TEST_F(IceTriangleTest, ALevelRestartMakesEveryPlateWholeWhereItWas) {
    Tap();
    GameObject& pushed = Plate({10, 0, 0}, 10.0f);
    GameObject& broken = Plate({30, 0, 0});
    Toucher({10, 0, 2}, "Player");
    Toucher({28, 0, 0}, "Iceberg");
    Frames(5);
    ASSERT_NE(pushed.GetTransform().Position(), glm::vec3(10, 0, 0));
    ASSERT_FALSE(broken.ActiveSelf());
    RestartLevel();
    for (GameObject* plate : {&pushed, &broken}) {
        EXPECT_TRUE(plate->ActiveSelf());
        EXPECT_TRUE(Whole(*plate));
        EXPECT_EQ(ContactTime(*plate), 0.0f);
        EXPECT_EQ(plate->GetTransform().Rotation(), glm::quat(1, 0, 0, 0));
    }
    EXPECT_EQ(pushed.GetTransform().Position(), glm::vec3(10, 0, 0));
    EXPECT_EQ(broken.GetTransform().Position(), glm::vec3(30, 0, 0));
}

}  // namespace
}  // namespace FloeRunner
