#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bot/Bot.h"
#include "bot/FieldReader.h"
#include "engine/core/Scene.h"
#include "game/flow/LevelManager.h"
#include "tests/bot/BotSession.h"
#include "tests/support/ShippedLevels.h"

namespace floerunner::bot {
namespace {

using testing::ShippedLevels;

constexpr float kFrameTime = 1.0f / 60.0f;
// The longest shipped level sails 75 s; the result and the windows take a few more.
constexpr int kMostFrames = 60 * 145;

std::string Describe(const RunResult& r) {
    std::string hits;
    for (const std::string& hit : r.hits) {
        hits += " " + hit;
    }
    return std::string(r.won ? "won" : "lost") + ", " + std::to_string(r.stars) + " stars, " +
           std::to_string(r.crowdAtFinish) + " penguins, " + std::to_string(r.seconds) +
           " s, hits:" + hits;
}

// The main scene plays every level file that is shipped, and only those.
TEST(ShippedLevelsTest, TheGamePlaysEveryShippedLevel) {
    BotSession bot(0);
    const FloeRunner::LevelManager* levels =
        bot.Open().Scene().FindObjectOfType<FloeRunner::LevelManager>();
    ASSERT_NE(levels, nullptr);
    std::vector<int> expected;
    for (int i = 0; i < FieldReader::Get<int>(*levels, "_levelsCount"); ++i) {
        expected.push_back(i);
    }
    EXPECT_EQ(ShippedLevels(), expected);
}

class ShippedLevelTest : public ::testing::TestWithParam<int> {};

// Every shipped level is won by the bot without losing a life.
TEST_P(ShippedLevelTest, IsWonByTheBot) {
    BotSession bot(GetParam());
    const RunResult result = PlayOneRun(bot.Open(), kFrameTime, kMostFrames);
    SCOPED_TRACE(Describe(result));
    ASSERT_TRUE(result.ended);
    EXPECT_TRUE(result.won);
    EXPECT_GE(result.stars, 1);
    for (const std::string& hit : result.hits) {
        EXPECT_EQ(hit.rfind("geyser ", 0), 0u) << hit;
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, ShippedLevelTest, ::testing::ValuesIn(ShippedLevels()),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return "Level_" + std::to_string(info.param);
                         });

}  // namespace
}  // namespace floerunner::bot
