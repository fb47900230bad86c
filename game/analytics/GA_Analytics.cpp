/*
 * Translates the game's level callbacks into analytics events. Awake initialises the service
 * before it subscribes, the three handlers differ only in the prefix and status they give Report,
 * and OnDestroy undoes the subscriptions.
 */
#include "game/analytics/GA_Analytics.h"

#include <cstdio>

#include "engine/platform/AnalyticsService.h"
#include "game/vantor/Analytics.h"

#ifndef FLOERUNNER_VERSION
#error "the build sets FLOERUNNER_VERSION to the project's version (game/CMakeLists.txt)"
#endif

namespace {

using engine::platform::AnalyticsService;
using Status = AnalyticsService::ProgressionStatus;
using Vantor::Analytics::Analytics;

// One moment: the design event `prefix` + level, then the progression event of `status`.
void Report(const char* prefix, Status status, int level) {
    // The design event carries the plain number and the progression event the padded one: winning
    // level 7 sends "LevelWin7" and then "0007".
    std::string name = prefix;
    name += std::to_string(level);
    AnalyticsService::NewDesignEvent(name);
    AnalyticsService::NewProgressionEvent(status, GA_Analytics::AppVersion(),
                                          GA_Analytics::ProgressionLevel(level));
}

}  // namespace

void GA_Analytics::LevelStart(int level) {
    Report("LevelStart", Status::Start, level);
}

void GA_Analytics::LevelComplete(int level) {
    Report("LevelWin", Status::Complete, level);
}

void GA_Analytics::LevelFail(int level) {
    Report("LevelFail", Status::Fail, level);
}

std::string GA_Analytics::ProgressionLevel(int level) {
    // "%04d" would count the sign as one of the four; a sign goes before four digits instead.
    char text[16];
    // Widened before the sign is flipped, because the lowest int has no positive counterpart in an
    // int. A sign, ten digits and the terminator take 12 of the 16 characters.
    const long long magnitude = level < 0 ? -static_cast<long long>(level) : level;
    std::snprintf(text, sizeof text, "%s%04lld", level < 0 ? "-" : "", magnitude);
    return text;
}

std::string_view GA_Analytics::AppVersion() {
    return FLOERUNNER_VERSION;
}

void GA_Analytics::Awake() {
    AnalyticsService::Initialize();
    Analytics::OnLevelStart.Add(&GA_Analytics::LevelStart);
    Analytics::OnLevelFail.Add(&GA_Analytics::LevelFail);
    Analytics::OnLevelComplete.Add(&GA_Analytics::LevelComplete);
}

void GA_Analytics::OnDestroy() {
    // The handlers are static, so removal goes by the same function pointers that Awake added.
    Analytics::OnLevelStart.Remove(&GA_Analytics::LevelStart);
    Analytics::OnLevelFail.Remove(&GA_Analytics::LevelFail);
    Analytics::OnLevelComplete.Remove(&GA_Analytics::LevelComplete);
}
