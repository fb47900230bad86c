#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/support/ShippedLevels.h"
#include "tools/level_check/LevelCheck.h"

namespace floerunner::tools {
namespace {

class ShippedLevelCheckTest : public ::testing::TestWithParam<int> {};

// Every shipped level passes the level maker's check: it loads, nothing stands off the track,
// no spots or gates overlap, and the finish is at the end. (The bot's play of each is in
// tests/bot.)
TEST_P(ShippedLevelCheckTest, HasNoFault) {
    const std::string file = "assets/Levels/Level_" + std::to_string(GetParam()) + ".json";
    std::ifstream in(file);
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    ASSERT_FALSE(text.empty()) << file;
    bool placeable = false;
    for (const LevelFault& fault : LevelCheck::Faults(text, file, "assets", &placeable)) {
        ADD_FAILURE() << file << ": " << fault.pointer << ": " << fault.message;
    }
    EXPECT_TRUE(placeable) << file;
}

INSTANTIATE_TEST_SUITE_P(Levels, ShippedLevelCheckTest,
                         ::testing::ValuesIn(testing::ShippedLevels()),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return "Level_" + std::to_string(info.param);
                         });

}  // namespace
}  // namespace floerunner::tools
