#include <gtest/gtest.h>

#include <glm/vec4.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Text.h"
#include "tests/game/crowd/TrackTest.h"
#include "tests/support/PlayedSounds.h"

namespace FloeRunner {
namespace {

using engine::core::GameObject;

const glm::vec4 kGold(1.0f, 0.72f, 0.05f, 0.95f);  // the shipped gate's ring

// A gate of 3 three units ahead of the ship, on its line.
class MultiplierTest : public testing::TrackTest {
protected:
    MultiplierTest()
        : gate(Place(R"({"template": "Prefabs/multiplier", "name": "Gate", "position": [0, 0, 3],
                         "components": [{"type": "Multiplier", "_multiplierValue": 3}]})")),
          label(*gate.GetComponentInChildren<engine::ui::Text>()),
          circle(*gate.GetComponentInChildren<engine::render::SpriteRenderer>()) {}

    bool Active() const { return State(gate, "Multiplier")["_isActive"].get<bool>(); }
    bool TriggerOn() const {
        return gate.GetComponent<engine::physics::SphereCollider>()->Enabled();
    }
    // Boards `count` penguins, starts the run and runs until the ship has used the gate.
    void PassWith(int count) {
        player->ChangeAnimalsCount(count);
        Tap();
        EXPECT_LT(FramesUntil([this] { return !Active(); }), 600);
    }
    void ExpectReady() const {
        EXPECT_TRUE(Active());
        EXPECT_TRUE(TriggerOn());
        EXPECT_TRUE(label.Enabled());
        EXPECT_EQ(label.GetText(), "X3");
        EXPECT_EQ(circle.Color(), kGold);
    }

    GameObject& gate;
    engine::ui::Text& label;
    engine::render::SpriteRenderer& circle;
};

TEST_F(MultiplierTest, AFreshGateShowsItsValueOverItsCircle) {
    ExpectReady();
    EXPECT_TRUE(gate.GetComponent<engine::physics::SphereCollider>()->IsTrigger());
}

// The gate adds its value times the crowd, cut at the deck's maximum of 100; an empty deck
// gains nothing but uses the gate up all the same.
TEST_F(MultiplierTest, PassingAddsTheCrowdTimesTheValueAndUsesTheGateUp) {
    struct Case {
        int onBoard;
        int after;
    };
    for (const Case c : {Case{7, 28}, Case{30, 100}, Case{0, 0}}) {
        SCOPED_TRACE(c.onBoard);
        PassWith(c.onBoard);
        EXPECT_EQ(DeckCount(), c.after);
        EXPECT_FALSE(TriggerOn());
        EXPECT_FALSE(label.Enabled());
        EXPECT_EQ(circle.Color(), glm::vec4(1.0f));
        RestartLevel();
        ExpectReady();
    }
}

TEST_F(MultiplierTest, ASecondPassOverAUsedGateChangesNothing) {
    PassWith(7);
    Frames(6 * 60);  // on, beyond its reach
    const testing::PlayedSounds sounds;
    player->TEST_SetTrackPc(0.0f);  // back before the gate, to sail through it again
    Frame();
    ASSERT_LT(player->GetTransform().Position().z, 0.5f) << "before its reach";
    Frames(6 * 60);
    EXPECT_GT(player->GetTransform().Position().z, 5.5f) << "beyond its reach again";
    EXPECT_EQ(DeckCount(), 28);
    EXPECT_EQ(sounds.Count(AudioEffectType::MultiplierSound), 0);
}

TEST_F(MultiplierTest, AnythingButTheShipLeavesTheGateAlone) {
    player->ChangeAnimalsCount(7);
    Stranger(gate.GetTransform().Position());
    Frames(10);
    ExpectReady();
    EXPECT_EQ(DeckCount(), 7);
}

}  // namespace
}  // namespace FloeRunner
