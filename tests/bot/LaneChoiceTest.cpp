#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bot/Bot.h"
#include "tests/bot/BotSession.h"

namespace floerunner::bot {
namespace {

// A made-up level sailed to its end window; the tracks are 40 to 60 s long.
RunResult Sail(float length, const std::string& children, float frameTime = 1.0f / 60.0f) {
    BotSession bot(0);
    bot.WriteLevel(0, length, children);
    return PlayOneRun(bot.Open(), frameTime, static_cast<int>((length + 20.0f) / frameTime));
}

// The spot at the road's edge is worth the trip, at any frame time.
TEST(LaneChoiceTest, TakesTheSpotOnTheFarLane) {
    for (const float frameTime : {1.0f / 60.0f, 1.0f / 24.0f}) {
        SCOPED_TRACE(frameTime);
        const RunResult result = Sail(40.0f, Spot("Far", 2.5f, 20.0f, 40), frameTime);
        ASSERT_TRUE(result.ended);
        EXPECT_TRUE(result.won);
        EXPECT_EQ(result.crowdAtFinish, 40);
    }
}

// A gate multiplies what is on board: the lane that collects first and then meets the gate beats
// the lane that meets its gate empty, though that one's spot is the larger.
TEST(LaneChoiceTest, GoesThroughTheGateAfterCollectingRatherThanBefore) {
    const RunResult result =
        Sail(50.0f,
             Gate("Early gate", -2.0f, 15.0f, 3) + "," + Spot("Late spot", -2.0f, 35.0f, 12) + "," +
                 Spot("Early spot", 2.0f, 15.0f, 10) + "," + Gate("Late gate", 2.0f, 35.0f, 3));
    ASSERT_TRUE(result.ended);
    EXPECT_EQ(result.crowdAtFinish, 40);  // 10, then 10 + 3 x 10
}

// An iceberg in the ship's lane is sailed round, whatever its kind.
TEST(LaneChoiceTest, SailsRoundAnIcebergAhead) {
    for (const char* prefab : {"iceberg", "invincibleIceberg"}) {
        SCOPED_TRACE(prefab);
        const RunResult result =
            Sail(50.0f, Spot("Spot", 0.0f, 10.0f, 40) + "," + Placed(prefab, "Berg", 0.0f, 30.0f));
        ASSERT_TRUE(result.ended);
        EXPECT_TRUE(result.hits.empty()) << result.hits.front();
        EXPECT_EQ(result.crowdAtFinish, 40);
    }
}

// A geyser whose zone will reach the lane as the ship passes is sailed round, though it may
// sleep as the ship sets off; its zone here reaches 1.5 from its centre, the lane 1 away.
TEST(LaneChoiceTest, DoesNotSteerIntoAnEruptingGeyser) {
    struct Case {
        const char* name;
        const char* geyser;
    };
    const Case cases[] = {
        {"erupting from the start",
         R"("_hitZoneRadius": 1.5, "_startDelay": 0, "_cooldownTime": 0.5,
                                        "_prepareTime": 0.5, "_emissionTime": 100)"},
        // Asleep until 28 s (5 s of cooldown, the delay, 1 s of rise), as the ship nears it.
        {"erupting as the ship passes", R"("_hitZoneRadius": 1.5, "_startDelay": 22)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const RunResult result =
            Sail(50.0f, Spot("Spot", 0.0f, 10.0f, 40) + "," +
                            Placed("geyser", "Geyser", 1.0f, 30.0f, "Geyser", c.geyser));
        ASSERT_TRUE(result.ended);
        EXPECT_TRUE(result.hits.empty()) << result.hits.front();
        EXPECT_EQ(result.crowdAtFinish, 40);
    }
}

// What cannot be sailed round hits the ship once, is recorded by name, and costs its share.
TEST(LaneChoiceTest, RecordsWhatHitsTheShip) {
    struct Case {
        const char* name;
        std::string hazards;
        std::vector<std::string> hits;
        int crowd;
    };
    const Case cases[] = {
        // An invincible iceberg as wide as the road hits hard: half the crowd. Its push throws
        // the ship 1.5 to the left, where the next iceberg stands: the ship goes back first.
        {"an iceberg as wide as the road",
         R"(, {"template": "Prefabs/invincibleIceberg", "name": "Wall", "position": [0, 0, 30],
               "scale": [6, 1, 1]},)" +
             Placed("invincibleIceberg", "Behind", -3.0f, 40.0f),
         {"iceberg \"Wall\""},
         30},
        // A zone wider than the road: a quarter of the crowd.
        {"a geyser as wide as the road",
         "," + Placed("geyser", "Spout", 0.0f, 30.0f, "Geyser",
                      R"("_hitZoneRadius": 4, "_cooldownTime": 0.5, "_prepareTime": 0.5,
                         "_emissionTime": 100)"),
         {"geyser \"Spout\""},
         45},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const RunResult result = Sail(50.0f, Spot("Spot", -2.0f, 10.0f, 60) + c.hazards);
        ASSERT_TRUE(result.ended);
        EXPECT_TRUE(result.won);
        EXPECT_EQ(result.hits, c.hits);
        EXPECT_EQ(result.crowdAtFinish, c.crowd);
    }
}

}  // namespace
}  // namespace floerunner::bot
