// The shipped main scene, black box: a run steered by an input script leaves in the data folder
// what the two services were sent (analytics.jsonl, social.jsonl; docs/analytics.md).

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/platform/AnalyticsService.h"
#include "engine/platform/SocialService.h"
#include "game/GameSession.h"
#include "game/analytics/GA_Analytics.h"
#include "game/flow/GameManager.h"
#include "tests/support/JsonLines.h"
#include "tests/support/TempDir.h"

namespace FloeRunner {
namespace {

using floerunner::testing::TempDir;
using Status = GameManager::GameStatus;

std::filesystem::path ShippedAssets() {
    return std::filesystem::path(__FILE__).parent_path().parent_path().parent_path().parent_path() /
           "assets";
}

// Every line of a JSON lines file, without the frame it was sent in.
std::vector<nlohmann::json> Lines(const std::filesystem::path& file) {
    std::vector<nlohmann::json> lines = floerunner::testing::ReadJsonLines(file);
    for (nlohmann::json& line : lines) {
        line = floerunner::testing::WithoutFrame(std::move(line));
    }
    return lines;
}

nlohmann::json Design(const std::string& name) {
    return {{"call", "design"}, {"event", name}};
}
nlohmann::json Progression(const std::string& status, const std::string& level) {
    return {{"call", "progression"},
            {"status", status},
            {"progression1", std::string(GA_Analytics::AppVersion())},
            {"progression2", level}};
}
const nlohmann::json kInitialize = {{"call", "initialize"}};
const nlohmann::json kSocialInitialize = {{"call", "initialize"}, {"ok", true}};
const nlohmann::json kActivate = {{"call", "activate"}};

class MainSceneAnalyticsTest : public ::testing::Test {
protected:
    // Runs the main scene with `level` as level 0 and `script` as the input, until the level's
    // result is counted and at least `frames` frames have run (for what the script does later).
    void Play(const std::string& level, const std::string& script, int frames = 0) {
        overlay.Write("Levels/Level_0.json", level);
        GameSession::Options options;
        options.dataDir = data.Path();
        options.builtInAssets = ShippedAssets();
        options.assetsOverlay = overlay.Path();
        options.seed = 1;
        options.inputScript = data.Write("input.txt", script);
        GameSession session(options);
        GameManager* manager = GameManager::Current();
        ASSERT_NE(manager, nullptr);
        ASSERT_TRUE(session.RunUntil([&] { return manager->Status() == Status::GameResultCounted; },
                                     300, 0.1f));
        session.RunUntil([&] { return session.Frame() >= frames; }, frames, 0.1f);
        EXPECT_GE(session.Frame(), frames);
        session.Close();
    }

    std::vector<nlohmann::json> Analytics() const { return Lines(data.Path() / "analytics.jsonl"); }
    std::vector<nlohmann::json> Social() const { return Lines(data.Path() / "social.jsonl"); }

    TempDir data;
    TempDir overlay;
};

// Finished at 5 s with nobody on board: a fail.
constexpr const char* kEmptyLevel = R"({"name": "Level_0", "components": [
    {"type": "LevelSettings", "_length": 5, "_finalPlatform": {"ref": "FinalPlatform"}}],
    "children": [{"name": "FinalPlatform", "position": [0, 0, 9]}]})";

// 40 penguins straight ahead, 40 % of the deck's 100: one star, a win.
constexpr const char* kWonLevel = R"({"name": "Level_0", "components": [
    {"type": "LevelSettings", "_length": 6, "_finalPlatform": {"ref": "FinalPlatform"}}],
    "children": [{"name": "FinalPlatform", "position": [0, 0, 10]},
                 {"template": "Prefabs/animalsPoint", "name": "Spot", "position": [0, 0, 2],
                  "components": [{"type": "AnimalsPoint", "_animalsCount": 40}]}]})";

TEST_F(MainSceneAnalyticsTest, AStartedAndFailedRunSendsLevelStartAndLevelFailOfLevelZero) {
    Play(kEmptyLevel, "1 down 270 600\n1 up 270 600\n");
    const std::vector<nlohmann::json> expected = {
        kInitialize,          Design("LevelStart0"),       Progression("start", "0000"),
        Design("LevelFail0"), Progression("fail", "0000"),
    };
    EXPECT_EQ(Analytics(), expected) << TempDir::Read(data.Path() / "analytics.jsonl");
    // Nothing won, nothing for the social service but its start.
    EXPECT_EQ(Social(), (std::vector<nlohmann::json>{kSocialInitialize, kActivate}));
}

// However often the app loses and regains the focus (or goes to the background and back) while
// the level is played and won, one won level is one social app event.
TEST_F(MainSceneAnalyticsTest, AWonLevelIsOneSocialEventHoweverOftenTheFocusComesAndGoes) {
    const char* script =
        "1 down 270 600\n1 up 270 600\n"
        "5 focus lost\n6 focus gained\n"
        "20 focus lost\n20 pause\n24 resume\n25 focus gained\n"
        "40 focus lost\n40 focus gained\n"
        "70 focus lost\n71 focus gained\n"  // while the result is counted
        // After the win, before the session closes:
        "200 focus lost\n201 focus gained\n";
    Play(kWonLevel, script, 205);

    const std::vector<nlohmann::json> analytics = Analytics();
    const std::vector<nlohmann::json> expected = {
        kInitialize,         Design("LevelStart0"),           Progression("start", "0000"),
        Design("LevelWin0"), Progression("complete", "0000"),
    };
    EXPECT_EQ(analytics, expected) << TempDir::Read(data.Path() / "analytics.jsonl");

    const std::vector<nlohmann::json> social = Social();
    const nlohmann::json achieved = {
        {"call", "event"}, {"event", "level_achieved"}, {"parameters", {{"to", 1}}}};
    int events = 0;
    int activations = 0;
    for (const nlohmann::json& line : social) {
        events += line["call"] == "event" ? 1 : 0;
        activations += line == kActivate ? 1 : 0;
    }
    EXPECT_EQ(events, 1) << TempDir::Read(data.Path() / "social.jsonl");
    EXPECT_NE(std::find(social.begin(), social.end(), achieved), social.end());
    // Initialised once, when the bridge started; activated then and at each of the five gains.
    ASSERT_FALSE(social.empty());
    EXPECT_EQ(social.front(), kSocialInitialize);
    EXPECT_EQ(std::count(social.begin(), social.end(), kSocialInitialize), 1);
    EXPECT_EQ(activations, 1 + 5);
}

// The services are the process's: a run starts them afresh and leaves them so, writing nothing
// more to its files once it has ended.
TEST_F(MainSceneAnalyticsTest, ARunLeavesTheServicesAsANewProcessWouldFindThem) {
    Play(kEmptyLevel, "1 down 270 600\n1 up 270 600\n");
    EXPECT_TRUE(engine::platform::AnalyticsService::Calls().empty());
    EXPECT_FALSE(engine::platform::AnalyticsService::IsInitialized());
    EXPECT_TRUE(engine::platform::SocialService::Calls().empty());
    EXPECT_FALSE(engine::platform::SocialService::IsInitialized());
    const std::string analytics = TempDir::Read(data.Path() / "analytics.jsonl");
    const std::string social = TempDir::Read(data.Path() / "social.jsonl");
    engine::platform::AnalyticsService::NewDesignEvent("AfterTheRun");
    engine::platform::SocialService::ActivateApp();
    EXPECT_EQ(TempDir::Read(data.Path() / "analytics.jsonl"), analytics);
    EXPECT_EQ(TempDir::Read(data.Path() / "social.jsonl"), social);
    engine::platform::AnalyticsService::Reset();
    engine::platform::SocialService::Reset();

    // The next run in the same folder starts its files afresh.
    Play(kEmptyLevel, "1 down 270 600\n1 up 270 600\n");
    EXPECT_EQ(TempDir::Read(data.Path() / "analytics.jsonl"), analytics);
    EXPECT_EQ(TempDir::Read(data.Path() / "social.jsonl"), social);
}

}  // namespace
}  // namespace FloeRunner
