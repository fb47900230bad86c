#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Rotation.h"
#include "engine/physics/BoxCollider.h"
#include "engine/platform/Haptics.h"
#include "game/crowd/AnimalsPack.h"
#include "game/flow/GameManager.h"
#include "game/ship/PlayerController.h"
#include "game/ship/ShipModelController.h"
#include "game/vantor/Saves.h"
#include "tests/game/ship/PlayerTest.h"

namespace FloeRunner {
namespace {

using engine::platform::HapticPulse;
using engine::platform::Haptics;
using Status = GameManager::GameStatus;

// What the player's count-change event forwarded.
std::vector<int> countChanges;
void OnCountChange(int x) {
    countChanges.push_back(x);
}

class PlayerControllerTest : public testing::PlayerTest {
protected:
    explicit PlayerControllerTest(float length = 250.0f, const char* playerTemplate = nullptr)
        : PlayerTest(length, playerTemplate) {
        countChanges.clear();
        player->AnimalsChangeCountEvent.Add(&OnCountChange);
        player->HpChangeEvent.Add(this, &PlayerControllerTest::OnHpChange);
        manager->SessionEndEvent.Add(this, &PlayerControllerTest::OnSessionEnd);
    }

    // Fills the deck up to `count` penguins.
    void Board(int count) { player->ChangeAnimalsCount(count - player->AnimalsCount()); }
    // A world point one unit to the ship's right.
    glm::vec3 RightOfShip() const {
        return player->GetTransform().Position() + glm::vec3(1.0f, 0.0f, 0.0f);
    }
    nlohmann::json ModelState() const {
        return State(player->GetGameObject(), "ShipModelController");
    }
    // The push of the model's shift in progress.
    float Push() const {
        const nlohmann::json shift = ModelState()["_currentShiftData"];
        return shift["TargetShift"].get<float>() - shift["SavedShift"].get<float>();
    }
    // Frames until the player is Finished, at most `limit`; the number run.
    int FramesUntilFinished(int limit) {
        int frames = 0;
        while (player->Status() != PlayerStatus::Finished && frames < limit) {
            Frame();
            ++frames;
        }
        return frames;
    }
    // Every crowd in the scene.
    std::vector<AnimalsPack*> Packs() const { return scene.FindObjectsOfType<AnimalsPack>(); }

    void OnHpChange() { ++hpChanges; }
    void OnSessionEnd(bool reachedFinish) { sessionEnds.push_back(reachedFinish); }

    int hpChanges = 0;
    std::vector<bool> sessionEnds;
};

TEST_F(PlayerControllerTest, TheShippedShipIsReadyAtTheStartLine) {
    const engine::core::GameObject& ship = player->GetGameObject();
    EXPECT_EQ(ship.Tag(), PlayerController::PLAYER_TAG);
    EXPECT_NE(ship.GetComponent<engine::physics::BoxCollider>(), nullptr);
    EXPECT_EQ(player->Status(), PlayerStatus::Idle);
    EXPECT_EQ(player->LivesCount(), 3);
    EXPECT_EQ(player->TotalLivesCount(), 3);
    AnimalsPack* pack = player->ShippingAnimalsPack();
    ASSERT_NE(pack, nullptr);
    EXPECT_EQ(pack->GetTransform().Parent(), &player->GetTransform());
    EXPECT_EQ(pack->GetTransform().LocalPosition(), glm::vec3(0.0f, 0.533f, 0.0f));
    EXPECT_EQ(pack->Count(), 0);
    EXPECT_EQ(pack->MaxCount(), 100);
    EXPECT_EQ(pack->DispersionCf(), 0.25f);
    Frames(10);  // waiting for the tap: the ship stays put
    EXPECT_EQ(player->PathPosition(), glm::vec3(0.0f));
    Tap();
    EXPECT_EQ(player->Status(), PlayerStatus::FollowTrack);
}

// A full deck doubles the width of the hull (through the animator's "Size") and of the
// colliders, over 1 / 0.3 s.
TEST_F(PlayerControllerTest, TheShippedShipWidensWithItsCrowd) {
    Tap();
    Board(100);
    Frames(150);
    const engine::core::Transform& hull = *player->GetTransform().Find("Hull");
    EXPECT_NEAR(hull.LocalScale().x, 1.75f, 0.01f);  // 2.5 s in
    Frames(90);
    EXPECT_FLOAT_EQ(hull.LocalScale().x, 2.0f);
    EXPECT_FLOAT_EQ(player->GetGameObject().GetComponent<engine::physics::BoxCollider>()->Size().x,
                    2.0f);
}

// Another player in the scene (the manager took the first) is left alone by restarts.
TEST_F(PlayerControllerTest, OnlyThePreparedPlayerRunsTheLevel) {
    auto* other = Instantiate("MainElements/PLAYER").GetComponent<PlayerController>();
    Tap();
    for (int i = 0; i < 3; ++i) {
        player->HitByIceberg(RightOfShip(), true);
    }
    ASSERT_EQ(manager->Status(), Status::GameResultCounted);
    manager->Restart();
    Frame();
    EXPECT_EQ(manager->PlayerController(), player);
    EXPECT_EQ(other->ShippingAnimalsPack(), nullptr);
    EXPECT_EQ(other->Status(), PlayerStatus::Idle);
}

class ShipWithoutModelTest : public PlayerControllerTest {
protected:
    ShipWithoutModelTest()
        : PlayerControllerTest(250.0f, R"({"name": "PLAYER", "tag": "Player",
              "components": [{"type": "PlayerController"}]})") {}
};

TEST_F(ShipWithoutModelTest, IsReportedAndGetsAModel) {
    EXPECT_TRUE(
        log.Contains(engine::core::LogLevel::Error,
                     "PlayerController: \"PLAYER\" has no ShipModelController; adding one"));
    ASSERT_NE(model, nullptr);
    Tap();
    player->MakeShift(0.5f);
    Frames(30);
    EXPECT_EQ(model->Shift(), 0.5f);
}

TEST_F(PlayerControllerTest, ShiftRequestsBuildOnTheLastOneAndStayOnTheTrack) {
    player->MakeShift(0.3f);  // not running yet
    EXPECT_FALSE(PlayerState()["_changeShiftData"].get<bool>());
    EXPECT_EQ(TargetShift(), 0.0f);
    Tap();
    player->MakeShift(0.0f);  // where the model already is
    EXPECT_FALSE(PlayerState()["_changeShiftData"].get<bool>());

    for (int i = 0; i < 3; ++i) {
        player->MakeShift(0.3f);
    }
    EXPECT_TRUE(PlayerState()["_changeShiftData"].get<bool>());
    EXPECT_NEAR(TargetShift(), 0.9f, 1e-6f);
    EXPECT_EQ(PlayerState()["_newShiftData"]["SavedShift"].get<float>(), 0.0f);
    player->MakeShift(0.3f);
    EXPECT_EQ(TargetShift(), 1.0f);

    Frame();  // the late tick hands the one request over
    EXPECT_FALSE(PlayerState()["_changeShiftData"].get<bool>());
    EXPECT_EQ(ModelState()["_currentShiftData"]["TargetShift"].get<float>(), 1.0f);
    const float shift = model->Shift();
    EXPECT_GT(shift, 0.0f);
    player->MakeShift(-5.0f);
    EXPECT_EQ(TargetShift(), -1.0f);
    EXPECT_EQ(PlayerState()["_newShiftData"]["SavedShift"].get<float>(), shift);
}

// 7 penguins: a hard iceberg hit drops 3 (3.5 truncated), a glancing one 2 (2.31), a geyser 1
// (1.75); the drops fly off, the count change reaches the player's event, and the ship is
// pushed away from the hit by half its force.
TEST_F(PlayerControllerTest, HitsDropTruncatedSharesAndPushTheShipAway) {
    struct Case {
        const char* name;
        bool iceberg;
        bool hard;
        int dropped;
        int lives;
        HapticPulse pulse;
        float push;
    };
    const Case cases[] = {
        {"hard iceberg", true, true, 3, 2, HapticPulse::Heavy, -0.5f},
        {"glancing iceberg", true, false, 2, 1, HapticPulse::Medium, -0.25f},
        {"geyser", false, false, 1, 1, HapticPulse::Light, -0.125f},
    };
    Tap();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Board(7);
        ASSERT_EQ(player->AnimalsCount(), 7);
        countChanges.clear();
        Haptics::ClearRecord();
        c.iceberg ? player->HitByIceberg(RightOfShip(), c.hard)
                  : player->HitByGeyser(RightOfShip());
        EXPECT_EQ(player->AnimalsCount(), 7 - c.dropped);
        EXPECT_EQ(countChanges, std::vector<int>{-c.dropped});
        EXPECT_EQ(player->LivesCount(), c.lives);
        EXPECT_EQ(Haptics::Played(), std::vector<HapticPulse>{c.pulse});
        EXPECT_NEAR(Push(), c.push, 1e-6f);
        Frames(5);
    }
    EXPECT_EQ(player->Status(), PlayerStatus::FollowTrack);
}

// A hit throws the penguins off away from its side of the ship, and pushes the ship away from
// it: to the left for a hit on its right, and the other way round, wherever the ship stands.
TEST_F(PlayerControllerTest, AHitThrowsThePenguinsAndPushesTheShipAwayFromItsSide) {
    struct Case {
        const char* name;
        bool iceberg;
        float shift;  // where the ship stands
        float side;   // of the hit: 1 a unit right of the ship, -1 a unit left
    };
    const Case cases[] = {
        {"iceberg on the right", true, 0.0f, 1.0f},
        {"iceberg on the left of a ship steered right", true, 0.5f, -1.0f},
        {"geyser on the right of a ship steered left", false, -0.5f, 1.0f},
        {"geyser on the left", false, 0.0f, -1.0f},
    };
    Tap();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        player->MakeShift(c.shift - TargetShift());
        Frames(60);  // there, and heading straight on again
        ASSERT_NEAR(model->Shift(), c.shift, 1e-6f);
        Board(10);
        const std::vector<AnimalsPack*> before = Packs();
        const glm::vec3 at = player->GetTransform().Position() + glm::vec3(c.side, 0.0f, 0.0f);
        c.iceberg ? player->HitByIceberg(at, false) : player->HitByGeyser(at);
        EXPECT_LT(Push() * c.side, 0.0f) << "pushed toward the hit";
        int thrown = 0;
        for (const AnimalsPack* pack : Packs()) {
            if (std::find(before.begin(), before.end(), pack) != before.end()) {
                continue;
            }
            for (std::size_t i = 0; i < pack->Animals().size(); ++i, ++thrown) {
                const glm::vec3 from = pack->Animals()[i]->GetTransform().Position();
                EXPECT_LE((pack->NewPositions()[i] - from).x * c.side, 1e-4f)
                    << "penguin " << i << " thrown toward the hit";
            }
        }
        EXPECT_GT(thrown, 0);
        Frames(60);  // the push plays out
    }
}

// The first hit on an empty deck costs a life and nothing else; the third sinks the ship with
// every penguin thrown off, fails the run at once and buzzes twice (the player's, the
// manager's). A sunk ship takes no more hits or steering; the restart puts it all back.
TEST_F(PlayerControllerTest, ThreeIcebergsSinkTheShipAndTheRestartPutsItBack) {
    Tap();
    Haptics::ClearRecord();
    player->HitByIceberg(RightOfShip(), true);
    EXPECT_EQ(player->LivesCount(), 2);
    EXPECT_EQ(player->AnimalsCount(), 0);
    Board(10);
    player->HitByIceberg(RightOfShip(), false);
    EXPECT_EQ(player->LivesCount(), 1);
    EXPECT_EQ(player->AnimalsCount(), 7);
    EXPECT_TRUE(sessionEnds.empty());

    player->HitByIceberg(RightOfShip(), true);
    EXPECT_EQ(player->LivesCount(), 0);
    EXPECT_EQ(player->Status(), PlayerStatus::Destroyed);
    EXPECT_EQ(player->AnimalsCount(), 0);
    EXPECT_EQ(sessionEnds, std::vector<bool>{false});
    EXPECT_EQ(manager->Status(), Status::GameResultCounted);
    EXPECT_EQ(Haptics::Played(),
              (std::vector<HapticPulse>{HapticPulse::Heavy, HapticPulse::Medium,
                                        HapticPulse::Failure, HapticPulse::Failure}));
    EXPECT_TRUE(ModelState()["_isDestroyed"].get<bool>());
    EXPECT_EQ(hpChanges, 3);

    player->HitByIceberg(RightOfShip(), true);
    player->HitByGeyser(RightOfShip());
    player->MakeShift(0.5f);
    EXPECT_EQ(player->LivesCount(), 0);
    EXPECT_EQ(Haptics::Played().size(), 4u);
    EXPECT_FALSE(PlayerState()["_changeShiftData"].get<bool>());
    const glm::vec3 sunk = player->GetTransform().Position();
    Frames(30);
    EXPECT_LT(player->GetTransform().Position().y, sunk.y - 0.4f);  // sinking, not sailing
    EXPECT_EQ(player->GetTransform().Position().z, sunk.z);

    manager->Restart();
    EXPECT_EQ(player->Status(), PlayerStatus::Idle);
    EXPECT_EQ(player->LivesCount(), 3);
    EXPECT_EQ(player->PathPosition(), glm::vec3(0.0f));
    EXPECT_EQ(player->GetTransform().Position(), glm::vec3(0.0f));
    EXPECT_FALSE(ModelState()["_isDestroyed"].get<bool>());
    EXPECT_EQ(PlayerState()["_travelledDistance"].get<float>(), 0.0f);
    EXPECT_EQ(TargetShift(), 0.0f);
    Frame();
    ASSERT_EQ(Packs().size(), 1u);  // the dropped crowds are gone
    EXPECT_EQ(Packs()[0], player->ShippingAnimalsPack());
    EXPECT_EQ(player->AnimalsCount(), 0);
}

class ShortLevelTest : public PlayerControllerTest {
protected:
    ShortLevelTest() : PlayerControllerTest(20.0f) {}
};

// At the default speed of 1, a level of length 20 ends in the first physics step at which the
// distance reaches 20: after 20 s of running, however the frames fall.
TEST_F(ShortLevelTest, TheFinishComesAfterTwentySecondsOfPhysicsSteps) {
    Tap();
    const int frames = FramesUntilFinished(1300);
    EXPECT_NEAR(static_cast<float>(frames) * frameTime, 20.0f, 0.05f);
    const float travelled = PlayerState()["_travelledDistance"].get<float>();
    EXPECT_GE(travelled, 20.0f);
    EXPECT_LT(travelled - 0.02f, 20.0f);
    EXPECT_EQ(player->PathPosition(), glm::vec3(0.0f, 0.0f, travelled));
    EXPECT_EQ(sessionEnds, std::vector<bool>{true});

    // No platform: the crowd's new pack stands at the end of the track, facing back.
    AnimalsPack* finalPack = player->ShippingAnimalsPack();
    ASSERT_NE(finalPack, nullptr);
    EXPECT_EQ(finalPack->GetTransform().Parent(), nullptr);
    EXPECT_EQ(finalPack->GetTransform().Position(), glm::vec3(0.0f, 0.0f, 20.0f));
    EXPECT_GT(std::abs(glm::dot(finalPack->GetTransform().Rotation(),
                                engine::math::AngleAxis(180.0f, glm::vec3(0.0f, 1.0f, 0.0f)))),
              0.99999f);
    EXPECT_EQ(finalPack->MaxCount(), 100);
    const glm::vec3 stop = player->GetTransform().Position();
    Frames(30);
    EXPECT_EQ(player->GetTransform().Position(), stop);
    EXPECT_EQ(player->PathPosition(), glm::vec3(0.0f, 0.0f, travelled));
}

// 30 of at most 100 on board win (one star), counted before the crowd leaves the deck.
TEST_F(ShortLevelTest, TheFinishCountsTheDeckCrowdAsItArrives) {
    Tap();
    Board(30);
    player->TEST_SetTrackPc(1.0f);
    Frame();
    ASSERT_EQ(player->Status(), PlayerStatus::Finished);
    EXPECT_EQ(player->AnimalsCount(), 0);  // the platform's crowd, still empty
    EXPECT_EQ(manager->Status(), Status::GameResultCounted);
    EXPECT_EQ(Vantor::Saves::Saves::Level(), 1);  // won
}

// The crowd flies to the final platform slowly and cheers once it has landed; a restart ends
// the finish, mid-flight or later, and clears the platform's crowd.
TEST_F(ShortLevelTest, TheFinishFliesTheCrowdToThePlatformUntilTheRestart) {
    for (const bool landed : {true, false}) {
        SCOPED_TRACE(landed ? "after landing" : "mid-flight");
        Tap();
        Board(10);
        player->TEST_SetTrackPc(1.0f);
        Frame();
        ASSERT_EQ(player->Status(), PlayerStatus::Finished);
        AnimalsPack* finalPack = player->ShippingAnimalsPack();
        EXPECT_EQ(player->AnimalsCount(), 0);  // until the crowd arrives
        const int frames = landed ? 600 : 30;
        Frames(frames);
        EXPECT_EQ(player->ShippingAnimalsPack(), finalPack);
        EXPECT_EQ(finalPack->Status(), landed ? AnimalStatus::Joy : AnimalStatus::Empty);
        EXPECT_EQ(player->AnimalsCount(), landed ? 10 : 0);
        EXPECT_EQ(Packs().size(), landed ? 1u : 2u);

        ASSERT_EQ(manager->Status(), Status::GameResultCounted);  // 10 of 100 fail
        manager->Restart();
        EXPECT_NE(player->ShippingAnimalsPack(), finalPack);
        Frames(landed ? 1 : 600);
        ASSERT_EQ(Packs().size(), 1u);
        EXPECT_EQ(Packs()[0], player->ShippingAnimalsPack());
        EXPECT_EQ(player->Status(), PlayerStatus::Idle);
    }
}

}  // namespace
}  // namespace FloeRunner
