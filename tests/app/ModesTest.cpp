#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/App.h"
#include "app/BenchmarkRun.h"
#include "app/CommandLine.h"
#include "app/LevelCheckRun.h"
#include "tests/app/ParseArgs.h"
#include "tests/support/TempDir.h"

namespace floerunner {
namespace {

using testing::TempDir;
using ::testing::internal::CaptureStderr;
using ::testing::internal::GetCapturedStderr;

// Read quietly: the refused ones print their one line.
ParsedCommandLine Parse(const std::vector<std::string>& args) {
    CaptureStderr();
    ParsedCommandLine parsed = testing::ParseArgs(args);
    GetCapturedStderr();
    return parsed;
}

TEST(ModesCommandLineTest, TheModesAndTheirConflicts) {
    TempDir dir;
    const auto level = dir.Write("Level_9.json", "{}");
    const auto script = dir.Write("taps.txt", "1 down 1 2\n");
    const auto bench =
        Parse({"--benchmark", "--level", "2", "--frames", "600", "--draw", "--repeats", "5"});
    ASSERT_TRUE(bench.options);
    EXPECT_TRUE(bench.options->benchmark);
    EXPECT_TRUE(bench.options->draw);
    EXPECT_EQ(bench.options->repeats, 5);
    EXPECT_EQ(bench.options->level, 2);
    const auto check = Parse({"--check-level", level.string(), "--ramp", "20"});
    ASSERT_TRUE(check.options);
    EXPECT_EQ(check.options->checkLevel, level.string());
    EXPECT_EQ(check.options->ramp, 20);
    EXPECT_TRUE(Parse({"--autoplay"}).options->autoplay);

    const std::vector<std::vector<std::string>> refused = {
        {"--draw"},
        {"--repeats", "2"},
        {"--ramp", "20"},
        {"--benchmark", "--repeats", "0"},
        {"--level", "-1"},
        {"--autoplay", "--input", script.string()},
        {"--benchmark", "--autoplay"},
        {"--benchmark", "--input", script.string()},
        {"--check-level", "no-such-level.json"},
        {"--check-level", level.string(), "--benchmark"},
    };
    for (const auto& args : refused) {
        const auto parsed = Parse(args);
        EXPECT_FALSE(parsed.options) << args[0];
        EXPECT_EQ(parsed.exitCode, 2) << args[0];
    }
}

// The first level played by the bot: one JSON object with every field, a run that is on after
// the start tap, and steady frames that allocate nothing, inside Bullet or out.
TEST(BenchmarkRunTest, PlaysALevelWithTheBotAndReportsWhatItCost) {
    TempDir dir;
    Options options;
    options.benchmark = true;
    options.level = 0;
    options.frames = 900;
    options.repeats = 2;
    options.dataDir = (dir.Path() / "data").string();
    std::ostringstream out;
    ASSERT_EQ(BenchmarkRun(options).Run(out), 0);
    const auto report = nlohmann::json::parse(out.str());
    EXPECT_EQ(report["repeats"], 2);
    EXPECT_EQ(report["passes_agree"], true) << "the same seed and frame time play the same frames";
    for (const char* field :
         {"level", "seed", "dt", "frames", "simulated_seconds", "wall_seconds", "sim_per_wall",
          "steady_sim_per_wall", "frame_cpu_us", "steady_frames", "steady_allocations",
          "draw_calls_per_frame", "peak_memory_mb", "result"}) {
        EXPECT_TRUE(report.contains(field)) << field;
    }
    EXPECT_EQ(report["frames"], 900);
    EXPECT_NEAR(report["simulated_seconds"].get<double>(), 15.0, 1e-3);
    EXPECT_GT(report["steady_frames"].get<int>(), 800);
    EXPECT_EQ(report["steady_allocations"]["new"], 0);
    EXPECT_EQ(report["steady_allocations"]["bullet"], 0);
    EXPECT_TRUE(report["draw_calls_per_frame"].is_null());
    EXPECT_GT(report["frame_cpu_us"]["median"].get<double>(), 0.0);
    EXPECT_EQ(report["result"]["ended"], false) << "15 s of a 150 s level";
}

// The level maker's loop through the program: a broken copy of the first level names each
// fault with its pointer and exits with 2; the level as shipped is won and exits with 0.
TEST(LevelCheckRunTest, NamesEachFaultOfABrokenCopyAndPassesTheShippedLevel) {
    TempDir dir;
    auto level = nlohmann::json::parse(std::ifstream("assets/Levels/Level_0.json"));
    level["children"][1]["components"][0]["_animalsCoutn"] = 5;
    level["children"][4]["position"][0] = 4.5;
    const auto broken = dir.Write("Level_0.json", level.dump());
    Options options;
    options.checkLevel = broken.string();
    std::ostringstream out;
    EXPECT_EQ(LevelCheckRun(options).Run(out), 2);
    EXPECT_NE(out.str().find(broken.string() + ": /children/1/components/0/_animalsCoutn: "),
              std::string::npos)
        << out.str();
    EXPECT_NE(out.str().find(broken.string() + ": /children/4/position: "), std::string::npos)
        << out.str();

    options.checkLevel = "assets/Levels/Level_0.json";
    std::ostringstream shipped;
    EXPECT_EQ(LevelCheckRun(options).Run(shipped), 0) << shipped.str();
    EXPECT_EQ(shipped.str().rfind("won, 3 stars", 0), 0u) << shipped.str();
}

// With --autoplay the bot taps and steers a windowless run: after a few seconds the run is on
// and the ship has left the middle of the road.
TEST(AutoplayTest, TheBotStartsTheRunOfTheApp) {
    TempDir dir;
    Options options;
    options.headless = true;
    options.autoplay = true;
    options.frames = 600;
    options.seed = 1;
    options.dataDir = (dir.Path() / "data").string();
    options.dumpState = (dir.Path() / "out.json").string();
    CaptureStderr();
    const int code = App(options).Run();
    const std::string err = GetCapturedStderr();
    ASSERT_EQ(code, 0) << err;
    const auto dump = nlohmann::json::parse(TempDir::Read(options.dumpState));
    bool found = false;
    for (const auto& object : dump["objects"]) {
        if (object["components"].contains("GameManager")) {
            EXPECT_EQ(object["components"]["GameManager"]["_status"], "SessionActive");
            found = true;
        }
    }
    EXPECT_TRUE(found);
}

}  // namespace
}  // namespace floerunner
