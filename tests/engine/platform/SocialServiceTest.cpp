/*
 * Exercises the global social service, which records its calls in memory and, once given a log
 * file, also writes them as JSON lines. The tests drive initialisation, activation and event
 * logging, then compare the recorded calls with the expected list and, in the first test, with the
 * lines on disk. A switch makes initialisation fail on request. Since the recorded calls, the
 * switch and the log file are shared by the whole process, the fixture resets them before and
 * after a test.
 */
#include "engine/platform/SocialService.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "tests/support/JsonLines.h"
#include "tests/support/TempDir.h"

namespace engine::platform {

// GoogleTest finds this printer by argument-dependent lookup, so it has to stay in the namespace
// of SocialService and outside the unnamed one below.
void PrintTo(const SocialService::Call& call, std::ostream* out) {
    *out << static_cast<int>(call.kind) << " " << call.succeeded << " " << call.eventName;
    for (const auto& [key, value] : call.parameters) {
        *out << " " << key << "=" << value;
    }
}

namespace {

using floerunner::testing::TempDir;
using Call = SocialService::Call;

using floerunner::testing::ReadJsonLines;
using floerunner::testing::WithoutFrame;

// The service is global: every test starts and ends with it fresh, succeeding and not logging.
class SocialServiceTest : public ::testing::Test {
protected:
    void SetUp() override { Reset(); }
    void TearDown() override { Reset(); }
    static void Reset() {
        SocialService::SetLogFile({});
        // Reset leaves this switch alone, so it has to be put back separately.
        SocialService::SetInitializeSucceeds(true);
        SocialService::Reset();
    }
};

TEST_F(SocialServiceTest, InitialisingSucceedsByDefaultAndCallsTheCallbackOnceInitialised) {
    TempDir dir;
    const auto file = dir.Path() / "social.jsonl";
    SocialService::SetLogFile(file);
    EXPECT_TRUE(SocialService::InitializeSucceeds());
    EXPECT_FALSE(SocialService::IsInitialized());
    // Holds one entry per callback run, so a vector with a single true proves both that it ran
    // once and that the service was already initialised by then.
    std::vector<bool> initialisedInCallback;
    SocialService::Initialize(
        [&] { initialisedInCallback.push_back(SocialService::IsInitialized()); });
    EXPECT_EQ(initialisedInCallback, std::vector<bool>{true});
    SocialService::ActivateApp();
    SocialService::LogAppEvent(SocialService::kAchievedLevelEvent, {{"to", 1}});
    SocialService::LogAppEvent("custom", {});

    const std::vector<Call> expected = {
        {Call::Kind::Initialize, true, "", {}},
        {Call::Kind::ActivateApp, false, "", {}},
        {Call::Kind::LogAppEvent, false, "level_achieved", {{"to", 1}}},
        {Call::Kind::LogAppEvent, false, "custom", {}},
    };
    EXPECT_EQ(SocialService::Calls(), expected);

    const std::vector<nlohmann::json> lines = ReadJsonLines(file);
    ASSERT_EQ(lines.size(), 4u) << TempDir::Read(file);
    EXPECT_EQ(WithoutFrame(lines[0]), nlohmann::json({{"call", "initialize"}, {"ok", true}}));
    EXPECT_EQ(WithoutFrame(lines[1]), nlohmann::json({{"call", "activate"}}));
    EXPECT_EQ(WithoutFrame(lines[2]),
              nlohmann::json(
                  {{"call", "event"}, {"event", "level_achieved"}, {"parameters", {{"to", 1}}}}));
    // An event without parameters still writes an empty object.
    EXPECT_EQ(lines[3]["parameters"], nlohmann::json::object());
}

TEST_F(SocialServiceTest, TheTestSwitchMakesInitialisationFailUntilItIsSetAgain) {
    SocialService::SetInitializeSucceeds(false);
    int callbacks = 0;
    SocialService::Initialize([&] {
        ++callbacks;
        EXPECT_FALSE(SocialService::IsInitialized());
    });
    SocialService::Initialize({});  // no callback is fine too
    // The callback has already run when Initialize returns, and it runs on failure too. The second
    // call had none to run, so the count stays at 1.
    EXPECT_EQ(callbacks, 1);
    EXPECT_FALSE(SocialService::IsInitialized());

    SocialService::Reset();  // the switch stays
    EXPECT_FALSE(SocialService::InitializeSucceeds());
    SocialService::SetInitializeSucceeds(true);
    SocialService::Initialize([&] { ++callbacks; });
    EXPECT_TRUE(SocialService::IsInitialized());
    EXPECT_EQ(callbacks, 2);
    // One entry only: the reset above dropped the two failed attempts.
    EXPECT_EQ(SocialService::Calls(), (std::vector<Call>{{Call::Kind::Initialize, true, "", {}}}));

    // Once initialised it stays so: the switch only holds an initialisation back.
    SocialService::SetInitializeSucceeds(false);
    SocialService::Initialize({});
    EXPECT_TRUE(SocialService::IsInitialized());
    EXPECT_TRUE(SocialService::Calls().back().succeeded);
}

TEST_F(SocialServiceTest, ALogThatCannotBeWrittenIsAWarningAndTheCallsStillCount) {
    TempDir dir;
    // A folder at the log's own path cannot be opened as a file for writing, not even by root.
    std::filesystem::create_directories(dir.Path() / "social.jsonl");
    core::LogCapture capture;
    SocialService::SetLogFile(dir.Path() / "social.jsonl");
    EXPECT_TRUE(capture.Contains(core::LogLevel::Warning, "cannot write the social log"));
    SocialService::Initialize({});
    SocialService::ActivateApp();
    EXPECT_EQ(SocialService::Calls().size(), 2u);
    // The one line is the warning from SetLogFile; the two calls after it add no more.
    EXPECT_EQ(capture.Lines().size(), 1u);
}

}  // namespace
}  // namespace engine::platform
