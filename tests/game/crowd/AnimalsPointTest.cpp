#include <gtest/gtest.h>

#include <glm/vec3.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "game/crowd/AnimalStatus.h"
#include "game/crowd/AnimalsPack.h"
#include "tests/game/crowd/TrackTest.h"
#include "tests/support/PlayedSounds.h"

namespace FloeRunner {
namespace {

using engine::core::GameObject;

// A spot of 12 three units ahead of the ship, on its line.
class AnimalsPointTest : public testing::TrackTest {
protected:
    AnimalsPointTest()
        : spot(Place(R"({"template": "Prefabs/animalsPoint", "name": "Spot", "position": [0, 0, 3],
                         "components": [{"type": "AnimalsPoint", "_animalsCount": 12}]})")) {}

    nlohmann::json SpotState() const { return State(spot, "AnimalsPoint"); }
    bool Active() const { return SpotState()["_isActive"].get<bool>(); }
    AnimalsPack* Crowd() const { return spot.GetComponentInChildren<AnimalsPack>(); }
    bool TriggerOn() const { return spot.GetComponent<engine::physics::Collider>()->Enabled(); }
    // Starts the run and runs until the ship has taken the spot; the frames run.
    int SailUntilTaken() {
        Tap();
        return FramesUntil([this] { return !Active(); });
    }

    GameObject& spot;
};

TEST_F(AnimalsPointTest, AFreshSpotShowsItsCrowdAtTheCorrection) {
    AnimalsPack* crowd = Crowd();
    ASSERT_NE(crowd, nullptr);
    EXPECT_EQ(crowd->Count(), 12);
    EXPECT_EQ(crowd->Status(), AnimalStatus::Idle);
    EXPECT_EQ(crowd->GetTransform().Parent(), &spot.GetTransform());
    const glm::vec3 at = crowd->GetTransform().LocalPosition();
    EXPECT_FLOAT_EQ(at.x, 0.0f);
    EXPECT_FLOAT_EQ(at.y, 0.15f);
    EXPECT_FLOAT_EQ(at.z, 0.0f);
    EXPECT_TRUE(Active());
    EXPECT_TRUE(spot.GetComponent<engine::physics::Collider>()->IsTrigger());
}

// The touch sends the crowd off at once; it lands on the deck a sixth of a second later.
TEST_F(AnimalsPointTest, TheShipsTouchFliesTheCrowdOntoTheDeckInASixthOfASecond) {
    EXPECT_LT(SailUntilTaken(), 600);
    EXPECT_EQ(Crowd(), nullptr) << "the spot is empty";
    EXPECT_TRUE(SpotState()["_animalsPack"].is_null());
    EXPECT_FALSE(TriggerOn());
    EXPECT_EQ(DeckCount(), 0);
    Frames(7);
    EXPECT_EQ(DeckCount(), 0) << "still flying";
    Frames(5);
    EXPECT_EQ(DeckCount(), 12);
}

TEST_F(AnimalsPointTest, ASecondPassOverATakenSpotChangesNothing) {
    SailUntilTaken();
    Frames(20);
    ASSERT_EQ(DeckCount(), 12);
    Frames(6 * 60);  // on, beyond its reach
    const testing::PlayedSounds sounds;
    player->TEST_SetTrackPc(0.0f);  // back before the spot, to sail over it again
    Frame();
    ASSERT_LT(player->GetTransform().Position().z, 0.5f) << "before its reach";
    Frames(6 * 60);
    EXPECT_GT(player->GetTransform().Position().z, 5.5f) << "beyond its reach again";
    EXPECT_EQ(DeckCount(), 12);
    EXPECT_FALSE(Active());
    EXPECT_EQ(sounds.Count(AudioEffectType::Penguins), 0);
}

TEST_F(AnimalsPointTest, ARestartPutsAFreshCrowdBackAndKeepsAnUntakenOne) {
    const AnimalsPack* untaken = Crowd();
    RestartLevel();
    EXPECT_EQ(Crowd(), untaken) << "the same penguins";

    SailUntilTaken();
    Frames(20);
    RestartLevel();
    AnimalsPack* fresh = Crowd();
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->Count(), 12);
    EXPECT_FLOAT_EQ(fresh->GetTransform().LocalPosition().y, 0.15f);
    EXPECT_TRUE(Active());
    EXPECT_TRUE(TriggerOn());
    EXPECT_EQ(DeckCount(), 0);

    EXPECT_LT(SailUntilTaken(), 600) << "and the ship takes it again";
    Frames(20);
    EXPECT_EQ(DeckCount(), 12);
}

// A crowd still flying at the restart is gone; the spot gets a new one.
TEST_F(AnimalsPointTest, ARestartDuringTheFlightMakesANewCrowd) {
    SailUntilTaken();
    RestartLevel();
    Frames(20);
    ASSERT_NE(Crowd(), nullptr);
    EXPECT_EQ(Crowd()->Count(), 12);
    EXPECT_EQ(DeckCount(), 0);
    EXPECT_EQ(Packs().size(), 2u) << "the spot's and the deck's";
}

TEST_F(AnimalsPointTest, AnythingButTheShipLeavesTheSpotAlone) {
    Stranger(spot.GetTransform().Position());
    Frames(10);
    EXPECT_TRUE(Active());
    ASSERT_NE(Crowd(), nullptr);
    EXPECT_EQ(Crowd()->Status(), AnimalStatus::Idle);
}

}  // namespace
}  // namespace FloeRunner
