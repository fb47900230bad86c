/*
 * Checks that the analytics service keeps each call in memory and, when a log file is set, also
 * writes it as one line of JSON. The tests make calls through the static interface, then compare
 * the recorded list and the parsed file with what was sent. Since that state is global, the
 * fixture resets it around each test. The last two tests cover names that need escaping and a log
 * that cannot be opened.
 */
#include "engine/platform/AnalyticsService.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "tests/support/JsonLines.h"
#include "tests/support/TempDir.h"

namespace engine::platform {

// GoogleTest finds this by argument-dependent lookup when it prints a Call in a failure message,
// so it has to stay in the namespace of AnalyticsService; inside the unnamed namespace it would
// not be found.
void PrintTo(const AnalyticsService::Call& call, std::ostream* out) {
    *out << static_cast<int>(call.kind) << " " << call.eventName << " "
         << AnalyticsService::Name(call.status) << " " << call.progression1 << " "
         << call.progression2;
}

namespace {

using floerunner::testing::TempDir;
using Call = AnalyticsService::Call;
using Status = AnalyticsService::ProgressionStatus;

using floerunner::testing::ReadJsonLines;
using floerunner::testing::WithoutFrame;

// The service is global: every test starts and ends with it fresh and not logging.
class AnalyticsServiceTest : public ::testing::Test {
protected:
    void SetUp() override { Reset(); }
    void TearDown() override { Reset(); }
    static void Reset() {
        // The empty path turns logging off. In TearDown this matters because the test's TempDir, a
        // local of the test body, is already gone.
        AnalyticsService::SetLogFile({});
        AnalyticsService::Reset();
    }
};

TEST_F(AnalyticsServiceTest, RecordsEveryCallInOrderAndLogsItAsOneJsonLine) {
    TempDir dir;
    const auto file = dir.Path() / "analytics.jsonl";
    AnalyticsService::SetLogFile(file);
    EXPECT_FALSE(AnalyticsService::IsInitialized());
    AnalyticsService::Initialize();
    EXPECT_TRUE(AnalyticsService::IsInitialized());
    AnalyticsService::NewDesignEvent("LevelWin12");
    AnalyticsService::NewProgressionEvent(Status::Complete, "0.1.0", "0012");
    AnalyticsService::NewProgressionEvent(Status::Fail, "0.1.0", "0000");
    AnalyticsService::NewProgressionEvent(Status::Start, "", "-0001");

    // Fields that a kind of call does not use are compared too: they must hold empty strings and
    // the status Start.
    const std::vector<Call> expected = {
        {Call::Kind::Initialize, "", Status::Start, "", ""},
        {Call::Kind::Design, "LevelWin12", Status::Start, "", ""},
        {Call::Kind::Progression, "", Status::Complete, "0.1.0", "0012"},
        {Call::Kind::Progression, "", Status::Fail, "0.1.0", "0000"},
        {Call::Kind::Progression, "", Status::Start, "", "-0001"},
    };
    EXPECT_EQ(AnalyticsService::Calls(), expected);

    const std::vector<nlohmann::json> lines = ReadJsonLines(file);
    ASSERT_EQ(lines.size(), 5u) << TempDir::Read(file);
    // The frame number is taken out before comparing, so these checks cover every other field
    // exactly, and an extra key would fail them.
    EXPECT_EQ(WithoutFrame(lines[0]), nlohmann::json({{"call", "initialize"}}));
    EXPECT_EQ(WithoutFrame(lines[1]),
              nlohmann::json({{"call", "design"}, {"event", "LevelWin12"}}));
    EXPECT_EQ(WithoutFrame(lines[2]), nlohmann::json({{"call", "progression"},
                                                      {"status", "complete"},
                                                      {"progression1", "0.1.0"},
                                                      {"progression2", "0012"}}));
    EXPECT_EQ(lines[3]["status"], "fail");
    EXPECT_EQ(lines[4]["status"], "start");
    // The fields in the order docs/analytics.md shows them, the frame last.
    EXPECT_EQ(TempDir::Read(file).rfind(R"({"call":"initialize","frame":)", 0), 0u);

    // Reset must clear both the initialized flag and the recorded calls, since the fixture relies
    // on it to separate the tests.
    AnalyticsService::Reset();
    EXPECT_FALSE(AnalyticsService::IsInitialized());
    EXPECT_TRUE(AnalyticsService::Calls().empty());
}

// Names are the game's: whatever they hold, the line stays one line of valid JSON.
TEST_F(AnalyticsServiceTest, NamesAreEscapedIntoValidJson) {
    TempDir dir;
    const auto file = dir.Path() / "analytics.jsonl";
    AnalyticsService::SetLogFile(file);
    // Written raw, the quote would end the JSON string early and the newline would split the entry
    // over two lines.
    AnalyticsService::NewDesignEvent("a\"b\\c\nd");
    // A lone 0xFF byte is not valid UTF-8, so it cannot stand in JSON text as it is. The log must
    // still get a parsable line, while the recorded call keeps the byte unchanged.
    AnalyticsService::NewDesignEvent("\xFF");
    const std::vector<nlohmann::json> lines = ReadJsonLines(file);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["event"], "a\"b\\c\nd");
    EXPECT_EQ(AnalyticsService::Calls()[1].eventName, "\xFF");
}

TEST_F(AnalyticsServiceTest, ALogThatCannotBeWrittenIsAWarningAndTheCallsStillCount) {
    TempDir dir;
    // A directory at the log's own path makes opening it as a file fail.
    std::filesystem::create_directories(dir.Path() / "analytics.jsonl");
    core::LogCapture capture;
    AnalyticsService::SetLogFile(dir.Path() / "analytics.jsonl");
    EXPECT_TRUE(capture.Contains(core::LogLevel::Warning, "cannot write the analytics log"));
    AnalyticsService::Initialize();
    AnalyticsService::NewDesignEvent("LevelStart0");
    EXPECT_EQ(AnalyticsService::Calls().size(), 2u);
    // The single line is the warning from SetLogFile; the two calls after it must not add one
    // each.
    EXPECT_EQ(capture.Lines().size(), 1u);
}

}  // namespace
}  // namespace engine::platform
