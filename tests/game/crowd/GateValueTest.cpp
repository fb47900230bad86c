#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <ostream>
#include <string>

#include "tests/game/crowd/TrackTest.h"

namespace FloeRunner {
namespace {

constexpr std::int32_t kLargest = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kSmallest = std::numeric_limits<std::int32_t>::min();

struct GateCase {
    std::string name;
    std::int32_t value;
    int onBoard;
    int after;
};

void PrintTo(const GateCase& c, std::ostream* os) {
    *os << c.name;
}

// A gate of any value a level can hold, three units ahead of the ship, which carries a crowd of
// its own: the crowd times the value is added, cut at the deck's maximum of 100, however large
// the product would be.
class GateValueTest : public testing::TrackTest, public ::testing::WithParamInterface<GateCase> {};

TEST_P(GateValueTest, TheCrowdGrowsWithinTheDeck) {
    const GateCase& c = GetParam();
    Place(R"({"template": "Prefabs/multiplier", "name": "Gate", "position": [0, 0, 3],
              "components": [{"type": "Multiplier", "_multiplierValue": )" +
          std::to_string(c.value) + "}]}");
    player->ChangeAnimalsCount(c.onBoard);
    Frame();
    ASSERT_EQ(DeckCount(), c.onBoard);
    Tap();
    Frames(5 * 60);
    EXPECT_GT(player->GetTransform().Position().z, 4.0f);
    EXPECT_EQ(DeckCount(), c.after);
}

INSTANTIATE_TEST_SUITE_P(
    Values, GateValueTest,
    ::testing::Values(GateCase{"Three", 3, 10, 40}, GateCase{"Largest", kLargest, 10, 100},
                      // 100 times this is the first product past the largest count.
                      GateCase{"JustPastTheLargestProductOnAFullDeck", kLargest / 100 + 1, 100,
                               100},
                      GateCase{"LargestOnOnePenguin", kLargest, 1, 100},
                      GateCase{"Negative", -3, 10, 10}, GateCase{"Smallest", kSmallest, 10, 10}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace FloeRunner
