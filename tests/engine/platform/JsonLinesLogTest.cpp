#include "engine/platform/JsonLinesLog.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/core/Log.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/TempDir.h"

namespace engine::platform {
namespace {

using floerunner::testing::TempDir;

// Each line is in the file as soon as it is written, before the log is closed: what a run wrote
// before a crash is there.
TEST(JsonLinesLogTest, EachLineIsInTheFileAsSoonAsItIsWritten) {
    TempDir dir;
    const auto file = dir.Write("service.jsonl", "left from an earlier run\n");
    JsonLinesLog log("service log");
    log.Open(file);
    EXPECT_TRUE(log.IsOpen());
    EXPECT_EQ(log.File(), file);
    EXPECT_EQ(TempDir::Read(file), "");
    log.Write(R"({"a":1})");
    EXPECT_EQ(TempDir::Read(file), "{\"a\":1}\n");
    log.Write(R"({"b":2})");
    EXPECT_EQ(TempDir::Read(file), "{\"a\":1}\n{\"b\":2}\n");

    log.Open({});
    EXPECT_FALSE(log.IsOpen());
    EXPECT_TRUE(log.File().empty());
    log.Write(R"({"c":3})");  // not logged
    EXPECT_EQ(TempDir::Read(file), "{\"a\":1}\n{\"b\":2}\n");
}

TEST(JsonLinesLogTest, AFileThatCannotBeWrittenIsOneWarningAndNothingIsLogged) {
    TempDir dir;
    const auto folder = dir.Path() / "busy.jsonl";
    std::filesystem::create_directories(folder);  // even root cannot open a folder as a file
    JsonLinesLog log("service log");
    core::LogCapture capture;
    log.Open(folder);
    EXPECT_FALSE(log.IsOpen());
    log.Write(R"({"a":1})");
    EXPECT_EQ(capture.Lines().size(), 1u);
    EXPECT_TRUE(capture.Contains(core::LogLevel::Warning,
                                 "cannot write the service log " + folder.string()));
}

// A disk that fills up mid-run: one warning, then the log stops.
TEST(JsonLinesLogTest, AWriteThatFailsIsOneWarningAndTheLogStops) {
    if (!std::filesystem::exists("/dev/full")) {
        GTEST_SKIP() << "no /dev/full";
    }
    JsonLinesLog log("service log");
    core::LogCapture capture;
    log.Open("/dev/full");
    ASSERT_TRUE(log.IsOpen());
    log.Write(R"({"a":1})");
    log.Write(R"({"b":2})");
    EXPECT_FALSE(log.IsOpen());
    EXPECT_EQ(capture.Count(core::LogLevel::Warning, "cannot write the service log /dev/full"), 1);
}

TEST(JsonLinesLogTest, WritingALineAllocatesNothing) {
    TempDir dir;
    JsonLinesLog log("service log");
    log.Open(dir.Path() / "service.jsonl");
    log.Write(R"({"warm":"up"})");
    floerunner::testing::AllocationCounter allocations;
    for (int i = 0; i < 100; ++i) {
        log.Write(R"({"pulse":"Heavy","frame":12})");
    }
    EXPECT_EQ(allocations.Count(), 0u);
}

}  // namespace
}  // namespace engine::platform
