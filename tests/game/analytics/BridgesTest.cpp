// The two bridges on their own, in a run of an empty scene: what each sends to its service for
// the three level callbacks, and the social service's initialise-or-activate rules.

#include <gtest/gtest.h>

#include <climits>
#include <regex>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/AnalyticsService.h"
#include "engine/platform/AppEvents.h"
#include "engine/platform/SocialService.h"
#include "game/analytics/FB_Analytics.h"
#include "game/analytics/GA_Analytics.h"
#include "game/vantor/Analytics.h"
#include "tests/support/GameTest.h"

namespace {

using engine::core::LogCapture;
using engine::core::LogLevel;
using engine::platform::AnalyticsService;
using engine::platform::SocialService;
using Vantor::Analytics::Analytics;
using ACall = AnalyticsService::Call;
using SCall = SocialService::Call;
using Status = AnalyticsService::ProgressionStatus;

ACall Design(const std::string& name) {
    return {ACall::Kind::Design, name, Status::Start, "", ""};
}
ACall Progression(Status status, const std::string& level) {
    return {ACall::Kind::Progression, "", status, std::string(GA_Analytics::AppVersion()), level};
}
const SCall kInitialized{SCall::Kind::Initialize, true, "", {}};
const SCall kFailedInit{SCall::Kind::Initialize, false, "", {}};
const SCall kActivate{SCall::Kind::ActivateApp, false, "", {}};
SCall Achieved(int to) {
    return {SCall::Kind::LogAppEvent, false, "level_achieved", {{"to", to}}};
}

// The social service's test switch is the process's: every test leaves it succeeding.
class BridgesTest : public floerunner::testing::GameTest {
protected:
    ~BridgesTest() override { SocialService::SetInitializeSucceeds(true); }

    template <class T>
    T& Add(const char* name) {
        return scene.CreateGameObject(name).AddComponent<T>();
    }
    void Focus(bool focused) { run.AppEvents().Focus(focused); }
};

TEST(ProgressionLevelTest, IsTheLevelWithAtLeastFourDigits) {
    struct Case {
        int level;
        const char* text;
    };
    for (const Case c : {Case{0, "0000"}, Case{7, "0007"}, Case{12, "0012"}, Case{999, "0999"},
                         Case{9999, "9999"}, Case{12345, "12345"}, Case{INT_MAX, "2147483647"},
                         // A sign goes before the four digits.
                         Case{-1, "-0001"}, Case{-12, "-0012"}, Case{-12345, "-12345"},
                         Case{INT_MIN, "-2147483648"}}) {
        EXPECT_EQ(GA_Analytics::ProgressionLevel(c.level), c.text) << c.level;
    }
}

TEST(AppVersionTest, IsTheProjectsVersionAsTheBuildSetsIt) {
    const std::string version(GA_Analytics::AppVersion());
    EXPECT_TRUE(std::regex_match(version, std::regex(R"(\d+\.\d+\.\d+)"))) << version;
}

TEST_F(BridgesTest, TheAnalyticsBridgeInitialisesWhenItWakesAndSendsEachMomentAsTwoEvents) {
    Add<GA_Analytics>("GA_Analytics");
    EXPECT_EQ(AnalyticsService::Calls(), std::vector<ACall>{ACall{}});
    EXPECT_TRUE(AnalyticsService::IsInitialized());
    // Subscribed as it wakes, in the Part's order.
    EXPECT_EQ(Analytics::OnLevelStart.Count(), 1);
    EXPECT_EQ(Analytics::OnLevelFail.Count(), 1);
    EXPECT_EQ(Analytics::OnLevelComplete.Count(), 1);

    Analytics::Raise(Analytics::OnLevelStart, 12);
    Analytics::Raise(Analytics::OnLevelFail, 12);
    Analytics::Raise(Analytics::OnLevelStart, 12);
    Analytics::Raise(Analytics::OnLevelComplete, 12);
    Analytics::Raise(Analytics::OnLevelStart, 12345);
    const std::vector<ACall> expected = {
        ACall{},
        Design("LevelStart12"),
        Progression(Status::Start, "0012"),
        Design("LevelFail12"),
        Progression(Status::Fail, "0012"),
        Design("LevelStart12"),
        Progression(Status::Start, "0012"),
        Design("LevelWin12"),
        Progression(Status::Complete, "0012"),
        Design("LevelStart12345"),
        Progression(Status::Start, "12345"),
    };
    EXPECT_EQ(AnalyticsService::Calls(), expected);
}

// A negative level (a store edited by hand) is sent as it is: "LevelStart-3" and "-0003".
TEST_F(BridgesTest, ANegativeLevelKeepsItsSign) {
    Add<GA_Analytics>("GA_Analytics");
    GA_Analytics::LevelStart(-3);
    ASSERT_EQ(AnalyticsService::Calls().size(), 3u);
    EXPECT_EQ(AnalyticsService::Calls()[1], Design("LevelStart-3"));
    EXPECT_EQ(AnalyticsService::Calls()[2], Progression(Status::Start, "-0003"));
}

TEST_F(BridgesTest, TheAnalyticsBridgeStopsListeningWhenDestroyed) {
    GA_Analytics& bridge = Add<GA_Analytics>("GA_Analytics");
    Frame();
    scene.Destroy(bridge.GetGameObject());
    Frame();
    EXPECT_TRUE(Analytics::OnLevelStart.Empty());
    EXPECT_TRUE(Analytics::OnLevelFail.Empty());
    EXPECT_TRUE(Analytics::OnLevelComplete.Empty());
}

TEST_F(BridgesTest,
       TheSocialBridgeInitialisesAndActivatesWhenItStartsAndActivatesAtEveryFocusGain) {
    Add<FB_Analytics>("FB_Analytics");
    EXPECT_TRUE(SocialService::Calls().empty());  // not before it starts
    EXPECT_TRUE(Analytics::OnLevelComplete.Empty());
    Frame();
    EXPECT_EQ(SocialService::Calls(), (std::vector<SCall>{kInitialized, kActivate}));
    EXPECT_EQ(Analytics::OnLevelComplete.Count(), 1);

    Focus(false);  // losing the focus does nothing
    EXPECT_EQ(SocialService::Calls().size(), 2u);
    Focus(true);
    Focus(false);
    Focus(true);
    EXPECT_EQ(SocialService::Calls(),
              (std::vector<SCall>{kInitialized, kActivate, kActivate, kActivate}));
}

TEST_F(BridgesTest, AFailedInitialisationIsLoggedAndRetriedAtTheNextFocusGain) {
    SocialService::SetInitializeSucceeds(false);
    Add<FB_Analytics>("FB_Analytics");
    LogCapture log;
    Frame();
    EXPECT_EQ(SocialService::Calls(), std::vector<SCall>{kFailedInit});
    EXPECT_EQ(log.Count(LogLevel::Info, "failed to initialise the social service"), 1);
    EXPECT_FALSE(log.Contains(LogLevel::Warning, ""));
    EXPECT_FALSE(log.Contains(LogLevel::Error, ""));

    Focus(false);
    EXPECT_EQ(SocialService::Calls().size(), 1u);
    Focus(true);  // still failing: tried and logged again
    EXPECT_EQ(SocialService::Calls(), (std::vector<SCall>{kFailedInit, kFailedInit}));
    EXPECT_EQ(log.Count(LogLevel::Info, "failed to initialise the social service"), 2);

    SocialService::SetInitializeSucceeds(true);
    Focus(true);  // initialised now, and activated by the callback
    Focus(true);  // from now on only activated
    EXPECT_EQ(SocialService::Calls(),
              (std::vector<SCall>{kFailedInit, kFailedInit, kInitialized, kActivate, kActivate}));
    EXPECT_EQ(log.Count(LogLevel::Info, "failed to initialise the social service"), 2);
}

// A failed initialisation does not keep the won level from being sent, nor the game from going
// on: the bridge reports nothing back.
TEST_F(BridgesTest, TheSocialBridgeSendsAWonLevelNumberedFromOne) {
    SocialService::SetInitializeSucceeds(false);
    Add<FB_Analytics>("FB_Analytics");
    LogCapture log;
    Frame();
    Analytics::Raise(Analytics::OnLevelStart, 0);  // not the social bridge's
    Analytics::Raise(Analytics::OnLevelFail, 0);
    Analytics::Raise(Analytics::OnLevelComplete, 0);
    Analytics::Raise(Analytics::OnLevelComplete, 41);
    FB_Analytics::LevelAchieved(INT_MAX);  // the last level there is does not overflow
    EXPECT_EQ(SocialService::Calls(),
              (std::vector<SCall>{kFailedInit, Achieved(1), Achieved(42), Achieved(INT_MAX)}));
}

TEST_F(BridgesTest, TheSocialBridgeStopsListeningWhenDestroyed) {
    FB_Analytics& bridge = Add<FB_Analytics>("FB_Analytics");
    Frame();
    scene.Destroy(bridge.GetGameObject());
    Frame();
    EXPECT_TRUE(Analytics::OnLevelComplete.Empty());
    Focus(true);
    EXPECT_EQ(SocialService::Calls(), (std::vector<SCall>{kInitialized, kActivate}));
}

// Both bridges hear the same callbacks side by side: the social one only the wins.
TEST_F(BridgesTest, BothBridgesTogether) {
    Add<GA_Analytics>("GA_Analytics");
    Add<FB_Analytics>("FB_Analytics");
    Frame();
    Analytics::Raise(Analytics::OnLevelStart, 0);
    Analytics::Raise(Analytics::OnLevelComplete, 0);
    EXPECT_EQ(AnalyticsService::Calls().size(), 5u);
    EXPECT_EQ(SocialService::Calls(), (std::vector<SCall>{kInitialized, kActivate, Achieved(1)}));
}

}  // namespace
