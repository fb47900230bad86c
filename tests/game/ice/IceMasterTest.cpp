#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <utility>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Rotation.h"
#include "game/ice/IceLine.h"
#include "game/ice/IceMaster.h"
#include "game/ice/IceTriangle.h"
#include "tests/game/crowd/TrackTest.h"

namespace FloeRunner {
namespace {

using engine::core::GameObject;
using engine::core::Transform;

const glm::quat kIdentity(1, 0, 0, 0);
const glm::quat kTurned = engine::math::AngleAxis(180.0f, {0, 1, 0});

bool Same(const glm::quat& a, const glm::quat& b) {
    return std::abs(glm::dot(a, b)) > 0.99999f;
}

TEST(IceMasterRing, HoldsFourSecondsOfRowsWithinItsBounds) {
    struct Case {
        float speed;
        int slots;
    };
    const Case cases[] = {{1.0f, 10}, {2.5f, 25},   {0.35f, 3},
                          {0.2f, 2},  {0.1f, 2},    {0.0f, 2},
                          {-1.0f, 2}, {1e9f, 1000}, {std::numeric_limits<float>::quiet_NaN(), 2}};
    for (const Case c : cases) {
        SCOPED_TRACE(c.speed);
        EXPECT_EQ(IceMaster::RingSize(c.speed), c.slots);
    }
}

// The shipped ice field on a level of 250, with the real ship at the start.
class IceMasterTest : public testing::TrackTest {
protected:
    IceMasterTest() : ice(Place(R"({"template": "Prefabs/iceField"})")) {}

    nlohmann::json Master() const { return State(ice, "IceMaster"); }
    int Used() const { return Master()["_iceLinesUsed"].get<int>(); }
    int NextSlot() const { return Master()["_nextLineIndex"].get<int>(); }
    // The rows in ring order: slots are filled in turn, so the copies are the master's children
    // in the order made.
    std::vector<IceLine*> Rows() const {
        std::vector<IceLine*> rows;
        for (Transform* child : ice.GetTransform().Children()) {
            if (IceLine* row = child->GetGameObject().GetComponent<IceLine>()) {
                rows.push_back(row);
            }
        }
        return rows;
    }
    // The row laid last.
    IceLine& Newest() const {
        const std::vector<IceLine*> rows = Rows();
        const int slot =
            NextSlot() == 0 ? Master()["MAX_ICE_LINES"].get<int>() - 1 : NextSlot() - 1;
        return *rows.at(static_cast<std::size_t>(slot));
    }
    const Transform& Slab() const { return *ice.GetTransform().Find("MainIce"); }

    GameObject& ice;
};

TEST_F(IceMasterTest, TheFieldIsLaidAtTheStartAndTheSlabCoversTheLevel) {
    // The start laid row 0 at the origin; the same frame laid row 1.
    const std::vector<IceLine*> rows = Rows();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(Master()["MAX_ICE_LINES"].get<int>(), 10);
    EXPECT_EQ(rows[0]->GetTransform().Position(), glm::vec3(0, 0, 0));
    EXPECT_TRUE(Same(rows[0]->GetTransform().Rotation(), kIdentity));
    EXPECT_EQ(Slab().LocalScale(), glm::vec3(7.5f, 0.05f, 250.0f));

    // A level restart lays it out again in the ring's next slot: what the start left.
    RestartLevel();
    ASSERT_EQ(Rows().size(), 4u);  // restart and its frame's row
    EXPECT_EQ(Rows()[2]->GetTransform().Position(), glm::vec3(0, 0, 0));
    EXPECT_TRUE(Same(Rows()[2]->GetTransform().Rotation(), kIdentity));
    manager->EndGame(false);
    manager->Restart();  // StartActions, before any frame lays a row
    EXPECT_EQ(Used(), 0);
    EXPECT_FLOAT_EQ(Master()["_nextZ"].get<float>(), 0.4f);
    EXPECT_EQ(Slab().LocalScale(), glm::vec3(7.5f, 0.05f, 250.0f));
    EXPECT_FLOAT_EQ(Slab().Position().z, 125.0f);
    EXPECT_EQ(Rows()[4]->GetTransform().Position(), glm::vec3(0, 0, 0));
}

// While the ship stands at the start rows come one per frame until the next would lie 1.4 ahead;
// then one whenever the ship draws near, turned on odd numbers, the slab's near edge at the
// newest row.
TEST_F(IceMasterTest, OneRowPerFrameAtMostAlternatelyTurnedWithTheSlabAtTheNewest) {
    EXPECT_EQ(Used(), 1);
    Frame();
    EXPECT_EQ(Used(), 2);
    EXPECT_NEAR(Newest().GetTransform().Position().z, 0.8f, 1e-5f);
    Frame();
    EXPECT_EQ(Used(), 3);
    EXPECT_NEAR(Newest().GetTransform().Position().z, 1.2f, 1e-5f);
    Frames(10);
    EXPECT_EQ(Used(), 3);  // 1.6 is 1.4 or more ahead

    Tap();
    int used = Used();
    for (int frame = 0; frame < 20 * 60; ++frame) {
        Frame();
        const int now = Used();
        ASSERT_LE(now - used, 1) << "frame " << frame;
        used = now;
        const Transform& row = Newest().GetTransform();
        EXPECT_NEAR(row.Position().z, 0.4f * static_cast<float>(now), 1e-3f);
        EXPECT_TRUE(Same(row.Rotation(), now % 2 != 0 ? kTurned : kIdentity)) << now;
        EXPECT_NEAR(Slab().Position().z - 125.0f, row.Position().z, 1e-3f);
        const float ahead =
            0.4f * static_cast<float>(now + 1) - player->GetTransform().Position().z;
        // Rows are laid on the ship's place at the frame's tick; it moves on by up to a physics
        // step's travel (0.02) later in the frame.
        EXPECT_GE(ahead, 1.4f - 0.02f - 1e-3f) << "frame " << frame;
    }
    EXPECT_GT(used, 50);
}

// The ship breaks plates; when a row's slot comes round again the row is whole, in place, and
// its plates are turned with the row whichever way it faced before.
TEST_F(IceMasterTest, AReusedRowIsWholeAndItsPlatesTurnWithIt) {
    Tap();
    int used = Used();
    int reused = 0;
    bool sawBroken = false;
    std::map<const GameObject*, std::pair<glm::vec3, glm::quat>> firstPlacing;
    for (int frame = 0; frame < 30 * 60; ++frame) {
        Frame();
        for (IceLine* row : Rows()) {
            for (const auto& plate : row->IceParts()) {
                sawBroken = sawBroken || !plate->GetGameObject().ActiveSelf();
            }
        }
        if (Used() == used) {
            continue;
        }
        used = Used();
        reused += Rows().size() == 10u ? 1 : 0;
        const IceLine& row = Newest();
        for (const auto& plate : row.IceParts()) {
            const GameObject& object = plate->GetGameObject();
            const nlohmann::json state = State(object, "IceTriangle");
            EXPECT_TRUE(object.ActiveSelf());
            EXPECT_TRUE(state["_isActive"].get<bool>());
            EXPECT_EQ(state["_contactTime"].get<float>(), 0.0f);
            // In its row, a plate lies and faces as it did when the row was first laid.
            const Transform& t = object.GetTransform();
            const auto [first, made] =
                firstPlacing.try_emplace(&object, t.LocalPosition(), t.LocalRotation());
            EXPECT_EQ(t.LocalPosition(), first->second.first) << object.Name();
            EXPECT_TRUE(Same(t.LocalRotation(), first->second.second)) << object.Name();
        }
    }
    EXPECT_TRUE(sawBroken);
    EXPECT_GT(reused, 20);
}

TEST_F(IceMasterTest, ARestartMidRunCountsAgainFromTheOriginInTheNextSlot) {
    Tap();
    Frames(5 * 60);
    const int slot = NextSlot();
    RestartLevel();
    // The restart's row took `slot`; its frame laid row number 1 in the slot after it.
    EXPECT_EQ(Used(), 1);
    const std::vector<IceLine*> rows = Rows();
    EXPECT_EQ(rows.at(static_cast<std::size_t>(slot))->GetTransform().Position(), glm::vec3(0));
    EXPECT_NEAR(Newest().GetTransform().Position().z, 0.4f, 1e-5f);
    EXPECT_TRUE(Same(Newest().GetTransform().Rotation(), kTurned));
    EXPECT_NEAR(Slab().Position().z, 125.4f, 1e-3f);
}

TEST_F(IceMasterTest, PlatesReactOnlyWhileARunIsOn) {
    EXPECT_FALSE(IceMaster::HandleIceCollisions());
    Frames(60);  // the ship rests on the first rows
    for (IceLine* row : Rows()) {
        for (const auto& plate : row->IceParts()) {
            EXPECT_TRUE(plate->GetGameObject().ActiveSelf());
            EXPECT_EQ(State(plate->GetGameObject(), "IceTriangle")["_contactTime"].get<float>(),
                      0.0f);
        }
    }
    Tap();
    EXPECT_TRUE(IceMaster::HandleIceCollisions());
    manager->EndGame(false);
    EXPECT_FALSE(IceMaster::HandleIceCollisions());
    manager->Restart();
    Tap();
    EXPECT_TRUE(IceMaster::HandleIceCollisions());
    player->TEST_SetTrackPc(1.0f);  // the finish, won or lost, ends it too
    Frames(3);
    EXPECT_FALSE(IceMaster::HandleIceCollisions());
}

}  // namespace
}  // namespace FloeRunner
