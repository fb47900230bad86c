#include <gtest/gtest.h>

#include "bot/Bot.h"
#include "engine/core/Scene.h"
#include "game/flow/LevelManager.h"
#include "tests/bot/BotSession.h"

namespace floerunner::bot {
namespace {

// With AtTheEnd::Continue the bot presses the end window's button as a player would: NEXT after
// a win starts the next level, RETRY after a loss the same one again.
TEST(EndWindowTest, ContinuePressesNextAfterAWinAndRetryAfterALoss) {
    struct Case {
        const char* name;
        int spot;  // penguins of the level's one spot: 0 for none, which loses
        bool won;
        int nextLevel;
    };
    const Case cases[] = {
        {"won: NEXT", 50, true, 1},
        {"lost: RETRY", 0, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BotSession session(0);
        session.WriteLevel(0, 20.0f, c.spot > 0 ? Spot("Spot", 0.0f, 10.0f, c.spot) : "");
        session.WriteLevel(1, 20.0f, Spot("Spot", 0.0f, 10.0f, 50));
        FloeRunner::GameSession& game = session.Open();
        Bot bot(game, Bot::AtTheEnd::Continue);
        const auto* levels = game.Scene().FindObjectOfType<FloeRunner::LevelManager>();
        ASSERT_NE(levels, nullptr);
        // Two runs of about 25 s each, end windows included.
        for (int frame = 0; frame < 60 * 80 && bot.Finished().size() < 2; ++frame) {
            bot.BeforeFrame();
            game.Step(1.0f / 60.0f);
            if (bot.Finished().size() == 1 && !bot.RunEnded()) {
                // The second run is under way: on the level the button led to.
                EXPECT_EQ(levels->CurrentLevelIndex(), c.nextLevel);
            }
        }
        ASSERT_EQ(bot.Finished().size(), 2u);
        EXPECT_EQ(bot.Finished()[0].won, c.won);
        EXPECT_TRUE(bot.Finished()[1].ended);
        EXPECT_EQ(levels->CurrentLevelIndex(), c.nextLevel);
    }
}

}  // namespace
}  // namespace floerunner::bot
