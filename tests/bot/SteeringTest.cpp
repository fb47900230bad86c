#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "bot/Bot.h"
#include "engine/core/Transform.h"
#include "game/GameSession.h"
#include "game/ship/PlayerController.h"
#include "tests/bot/BotSession.h"

namespace floerunner::bot {
namespace {

// Where the ship is sideways once a second over 30 s of an empty track, steered as asked.
std::vector<float> Course(Bot::Steering steering, std::uint32_t seed) {
    BotSession bot(0);
    bot.WriteLevel(0, 60.0f, "");
    FloeRunner::GameSession& session = bot.Open();
    Bot player(session, Bot::AtTheEnd::Stop, steering, seed);
    std::vector<float> course;
    for (int frame = 1; frame <= 30 * 60; ++frame) {
        player.BeforeFrame();
        session.Step(1.0f / 60.0f);
        const auto* ship = FloeRunner::PlayerController::OfCurrentManager();
        if (ship && frame % 60 == 0) {
            course.push_back(ship->GetTransform().Position().x);
        }
    }
    return course;
}

float Widest(const std::vector<float>& course) {
    float widest = 0.0f;
    for (const float x : course) {
        widest = std::max(widest, std::abs(x));
    }
    return widest;
}

// Without steering the ship keeps to the middle; steered at random it wanders across the road,
// its own way for each seed, and the same way again for the same seed.
TEST(SteeringTest, NoSteeringKeepsTheMiddleAndRandomSteeringWandersBySeed) {
    EXPECT_EQ(Widest(Course(Bot::Steering::None, 1)), 0.0f);
    const std::vector<float> first = Course(Bot::Steering::Random, 1);
    EXPECT_GT(Widest(first), 1.5f);
    EXPECT_EQ(Course(Bot::Steering::Random, 1), first);
    EXPECT_NE(Course(Bot::Steering::Random, 2), first);
}

}  // namespace
}  // namespace floerunner::bot
