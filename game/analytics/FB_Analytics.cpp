/*
 * Passes app activation and won levels on to the social service. Start and each focus gain share
 * one step, which activates at once when the service is ready and otherwise starts initialising
 * and leaves activation to the callback.
 */
#include "game/analytics/FB_Analytics.h"

#include <limits>

#include "engine/core/Log.h"
#include "engine/platform/SocialService.h"
#include "game/vantor/Analytics.h"

namespace {

using engine::platform::SocialService;
using Vantor::Analytics::Analytics;

}  // namespace

void FB_Analytics::LevelAchieved(int toLevel) {
    // The last level there can be stays itself rather than overflowing.
    const int to = toLevel < std::numeric_limits<int>::max() ? toLevel + 1 : toLevel;
    // Winning level 0 sends 1, and winning level 4 sends 5.
    SocialService::LogAppEvent(SocialService::kAchievedLevelEvent, {{"to", to}});
}

void FB_Analytics::Start() {
    InitializeOrActivate();
    Analytics::OnLevelComplete.Add(&FB_Analytics::LevelAchieved);
}

void FB_Analytics::OnApplicationFocus(bool focused) {
    if (focused) {
        InitializeOrActivate();
    }
}

void FB_Analytics::OnDestroy() {
    // Must name the same static function that Start added.
    Analytics::OnLevelComplete.Remove(&FB_Analytics::LevelAchieved);
}

void FB_Analytics::InitializeOrActivate() {
    if (SocialService::IsInitialized()) {
        SocialService::ActivateApp();
    } else {
        SocialService::Initialize(&FB_Analytics::InitCallback);
    }
}

void FB_Analytics::InitCallback() {
    if (SocialService::IsInitialized()) {
        SocialService::ActivateApp();
    } else {
        engine::core::Log::Info("failed to initialise the social service");
    }
}
