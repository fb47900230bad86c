// The whole check of small made-up levels: played by the bot, reported, exit codes 0 and 1,
// and nothing left behind in the temporary folder.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/support/TempDir.h"
#include "tests/tools/level_check/LevelFixtures.h"
#include "tools/level_check/LevelCheck.h"

namespace floerunner::testing {
namespace {

using nlohmann::json;
using ::testing::AllOf;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using tools::LevelCheck;
using tools::LevelReport;

// A short straight track with a finish platform past its end and `children` on it.
json ShortLevel(const std::vector<json>& children) {
    json level = {{"name", "Short"},
                  {"components",
                   {{{"type", "LevelSettings"},
                     {"_length", 20},
                     {"_finalPlatform", {{"ref", "FinalPlatform"}}}}}},
                  {"children",
                   {{{"name", "FinalPlatform"},
                     {"position", {0, 0, 28}},
                     {"scale", {10, 1, 10}},
                     {"components", {{{"type", "MeshRenderer"}, {"mesh", "cylinder"}}}}}}}};
    for (const json& child : children) {
        level["children"].push_back(child);
    }
    return level;
}

json Spot(const std::string& name, float x, float z, int count) {
    return {{"template", "Prefabs/animalsPoint"},
            {"name", name},
            {"position", {x, 0, z}},
            {"components", {{{"type", "AnimalsPoint"}, {"_animalsCount", count}}}}};
}

// The scratch folders the check makes under `root`.
int ScratchFolders(const std::filesystem::path& root) {
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(root)) {
        count += entry.path().filename().string().rfind("floerunner-level-check-", 0) == 0;
    }
    return count;
}

// The system's temporary folder is `folder` while it lives: tests running at the same time make
// scratch folders of their own elsewhere.
class TemporaryFolderAt {
public:
    explicit TemporaryFolderAt(const std::filesystem::path& folder) {
        if (const char* old = std::getenv("TMPDIR")) {
            _old = old;
        }
        setenv("TMPDIR", folder.c_str(), 1);
    }
    ~TemporaryFolderAt() {
        if (_old) {
            setenv("TMPDIR", _old->c_str(), 1);
        } else {
            unsetenv("TMPDIR");
        }
    }
    TemporaryFolderAt(const TemporaryFolderAt&) = delete;
    TemporaryFolderAt& operator=(const TemporaryFolderAt&) = delete;

private:
    std::optional<std::string> _old;
};

class LevelPlay : public ::testing::Test {
protected:
    LevelReport CheckLevel(const json& level) {
        return LevelCheck::Check(folder.Write("maker/MyLevel.json", level.dump(2)), ShippedAssets(),
                                 1);
    }
    TempDir folder;
};

TEST_F(LevelPlay, AWinnableLevelExitsWith0) {
    const std::filesystem::path temporary = folder.Path() / "tmp";
    std::filesystem::create_directories(temporary);
    const TemporaryFolderAt inside(temporary);
    const LevelReport report = CheckLevel(ShortLevel({Spot("Spot 1", 0, 6, 90)}));
    EXPECT_THAT(report.faults, IsEmpty());
    ASSERT_TRUE(report.instantiated);
    EXPECT_TRUE(report.play.ended);
    EXPECT_TRUE(report.play.won);
    EXPECT_GT(report.play.stars, 0);
    // This level's crowd and track, not another level's.
    EXPECT_EQ(report.play.crowdAtFinish, 90);
    EXPECT_GE(report.play.seconds, 20.0);
    EXPECT_LT(report.play.seconds, 60.0);
    EXPECT_EQ(report.ExitCode(), 0);
    EXPECT_EQ(ScratchFolders(temporary), 0);
}

// Asked for, the ramp plays the level without steering and steered at random: a spot on the
// far lane is missed by the unsteered ship, and every run is counted.
TEST_F(LevelPlay, TheRampPlaysWithoutSteeringAndAtRandom) {
    const json level = ShortLevel({Spot("Far", 2.5f, 12, 40)});
    const LevelReport report =
        LevelCheck::Check(folder.Write("maker/Far.json", level.dump(2)), ShippedAssets(), 1, 3);
    ASSERT_TRUE(report.ramp);
    EXPECT_EQ(report.play.crowdAtFinish, 40);
    EXPECT_TRUE(report.ramp->unsteered.ended);
    EXPECT_EQ(report.ramp->unsteered.crowdAtFinish, 0);
    EXPECT_EQ(report.ramp->randomRuns, 3);
    EXPECT_GE(report.ramp->randomWins, 0);
    EXPECT_LE(report.ramp->randomWins, 3);
    std::ostringstream printed;
    LevelCheck::Print(report, printed);
    EXPECT_NE(printed.str().find("\nwithout steering: "), std::string::npos) << printed.str();
    EXPECT_NE(printed.str().find("\nrandom steering: won "), std::string::npos) << printed.str();
    EXPECT_FALSE(CheckLevel(level).ramp) << "only when asked for";
}

TEST_F(LevelPlay, ALevelTheBotCannotWinExitsWith1) {
    // No penguins to bring to the finish: a deck under 30 % full earns no star.
    const LevelReport report = CheckLevel(ShortLevel({}));
    EXPECT_THAT(report.faults, IsEmpty());
    ASSERT_TRUE(report.instantiated);
    EXPECT_FALSE(report.play.won);
    EXPECT_EQ(report.ExitCode(), 1);
}

TEST_F(LevelPlay, AFaultyLevelIsStillPlayedWhenTheGameCanPlaceIt) {
    const LevelReport report =
        CheckLevel(ShortLevel({Spot("Spot 1", 0, 6, 10), Spot("Spot 2", 3.5f, 12, 5)}));
    ASSERT_EQ(report.faults.size(), 1u);
    EXPECT_EQ(report.faults[0].pointer, "/children/2/position");
    EXPECT_TRUE(report.instantiated);
    EXPECT_TRUE(report.play.ended);
    EXPECT_EQ(report.ExitCode(), 2);
}

TEST_F(LevelPlay, ALevelTheGameRefusesIsNotPlayed) {
    json level = ShortLevel({});
    level["components"] = json::array();
    const LevelReport report = CheckLevel(level);
    EXPECT_FALSE(report.instantiated);
    EXPECT_FALSE(report.play.ended);
    EXPECT_EQ(report.ExitCode(), 2);
}

TEST_F(LevelPlay, ALevelTheGameRefusesInPlaySaysWhy) {
    // In the play the checked file is Levels/Level_0 itself.
    const LevelReport report = CheckLevel(
        ShortLevel({Spot("Spot 1", 0, 6, 90), {{"template", "Levels/Level_0"}, {"name", "Me"}}}));
    EXPECT_FALSE(report.instantiated);
    ASSERT_FALSE(report.faults.empty());
    EXPECT_EQ(report.faults.back().pointer, "");
    EXPECT_THAT(report.faults.back().message,
                AllOf(HasSubstr("the game does not place the level"),
                      HasSubstr("MyLevel.json: template \"Levels/Level_0\" contains itself")));
    EXPECT_EQ(report.ExitCode(), 2);
}

TEST_F(LevelPlay, AFileThatCannotBeReadIsAFault) {
    const LevelReport missing = LevelCheck::Check(folder.Path() / "none.json", ShippedAssets(), 1);
    ASSERT_EQ(missing.faults.size(), 1u);
    EXPECT_THAT(missing.faults[0].message, HasSubstr("no such file"));
    EXPECT_EQ(missing.ExitCode(), 2);
    const LevelReport folderGiven = LevelCheck::Check(folder.Path(), ShippedAssets(), 1);
    ASSERT_EQ(folderGiven.faults.size(), 1u);
    EXPECT_THAT(folderGiven.faults[0].message, HasSubstr("not a regular file"));
}

}  // namespace
}  // namespace floerunner::testing
