/*
 * Checks that pulses asked of the static Haptics interface are recorded in order, dropped while it
 * is disabled, and written to a log file as JSON lines that carry a frame number. Results are read
 * back in two ways: from the in-memory list that Played() gives, and from the text of a log in a
 * temporary folder. The switch, the record and the log target outlive a single test, so the
 * fixture resets all three on both sides.
 */
#include "engine/platform/Haptics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/FrameLoop.h"
#include "engine/core/Scene.h"
#include "tests/support/TempDir.h"

namespace engine::platform {
namespace {

using floerunner::testing::TempDir;

// Haptics is global: every test starts and ends with it enabled, empty and not logging.
class HapticsTest : public ::testing::Test {
protected:
    void SetUp() override { Reset(); }
    void TearDown() override { Reset(); }
    static void Reset() {
        Haptics::SetEnabled(true);
        // An empty path means no log; the frame test uses the same call to stop logging midway.
        Haptics::SetLogFile({});
        Haptics::ClearRecord();
    }
};

TEST_F(HapticsTest, RecordsPulsesInOrder) {
    EXPECT_TRUE(Haptics::Enabled());
    Haptics::Heavy();
    Haptics::Light();
    Haptics::Success();
    Haptics::Medium();
    Haptics::Failure();
    Haptics::Light();

    const std::vector<HapticPulse> expected = {HapticPulse::Heavy,   HapticPulse::Light,
                                               HapticPulse::Success, HapticPulse::Medium,
                                               HapticPulse::Failure, HapticPulse::Light};
    EXPECT_EQ(Haptics::Played(), expected);
    Haptics::ClearRecord();
    EXPECT_TRUE(Haptics::Played().empty());
}

TEST_F(HapticsTest, DisabledIgnoresPulses) {
    TempDir dir;
    Haptics::SetLogFile(dir.Path() / "haptics.jsonl");
    Haptics::SetEnabled(false);
    EXPECT_FALSE(Haptics::Enabled());
    Haptics::Heavy();
    Haptics::Success();
    EXPECT_TRUE(Haptics::Played().empty());

    Haptics::SetEnabled(true);
    Haptics::Light();
    EXPECT_EQ(Haptics::Played(), std::vector<HapticPulse>{HapticPulse::Light});
    const std::string log = TempDir::Read(dir.Path() / "haptics.jsonl");
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    // The frame number is left open, since this test runs no frame of its own.
    EXPECT_EQ(log.rfind("{\"pulse\":\"Light\",\"frame\":", 0), 0u) << log;
    // One newline also shows that the two pulses made while disabled left no line behind.
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
}

TEST_F(HapticsTest, LogsOneJsonLinePerPulseWithItsFrame) {
    TempDir dir;
    const auto file = dir.Path() / "haptics.jsonl";
    // The old line is not JSON, so parsing below would throw if the log were appended to instead
    // of started afresh.
    dir.Write("haptics.jsonl", "left from an earlier run\n");
    Haptics::SetLogFile(file);
    core::Scene scene;
    core::FrameLoop loop(scene);
    // Frames count from 0 and a pulse carries the number of the last frame run: three calls run
    // frames 0, 1 and 2, so Heavy gets 0 and the pulses after the third call get 2.
    loop.RunFrame(0.1f);
    Haptics::Heavy();  // after frame 0
    loop.RunFrame(0.1f);
    loop.RunFrame(0.1f);
    Haptics::Success();  // after frame 2
    Haptics::Failure();
    Haptics::SetLogFile({});
    Haptics::Light();  // no longer logged

    struct Line {
        std::string pulse;
        int frame;
    };
    const std::vector<Line> expected = {{"Heavy", 0}, {"Success", 2}, {"Failure", 2}};
    std::istringstream text(TempDir::Read(file));
    std::string line;
    std::size_t count = 0;
    while (std::getline(text, line)) {
        // Stops before expected is read past its end; the count check after the loop catches a log
        // that is too short.
        ASSERT_LT(count, expected.size()) << line;
        const nlohmann::json json = nlohmann::json::parse(line);
        EXPECT_EQ(json.size(), 2u) << line;
        EXPECT_EQ(json.at("pulse"), expected[count].pulse) << line;
        EXPECT_EQ(json.at("frame"), expected[count].frame) << line;
        ++count;
    }
    EXPECT_EQ(count, expected.size());
    // The record is independent of the log: three pulses were logged, but the last Light is still
    // counted.
    EXPECT_EQ(Haptics::Played().size(), 4u);
}

}  // namespace
}  // namespace engine::platform
