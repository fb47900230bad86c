/*
 * Records analytics calls in one process-wide State and passes each to a JSON lines log.
 * Initialize and the two event methods build a Call and a matching line and give both to Send,
 * which stores the first and logs the second. Events are recorded whether or not Initialize ran,
 * and Calls and Reset work on the same list.
 */
#include "engine/platform/AnalyticsService.h"

#include <nlohmann/json.hpp>

#include "engine/platform/JsonLinesLog.h"

namespace engine::platform {

namespace {

struct State {
    bool initialized = false;
    std::vector<AnalyticsService::Call> calls;
    JsonLinesLog log{"analytics log"};
};

// Built on first use, so code running during static initialisation finds it ready.
State& TheState() {
    static State state;
    return state;
}

// Records `call` and logs it as `line` with the frame added.
void Send(AnalyticsService::Call call, nlohmann::ordered_json line) {
    State& s = TheState();
    s.calls.push_back(std::move(call));
    s.log.WriteStamped(std::move(line));
}

}  // namespace

void AnalyticsService::Initialize() {
    TheState().initialized = true;
    Send(Call{}, {{"call", "initialize"}});
}

bool AnalyticsService::IsInitialized() {
    return TheState().initialized;
}

void AnalyticsService::NewDesignEvent(std::string_view eventName) {
    Call call;
    call.kind = Call::Kind::Design;
    call.eventName = std::string(eventName);
    // The line reads eventName, not call.eventName, because the call may already be moved from
    // when the line is built.
    Send(std::move(call), {{"call", "design"}, {"event", eventName}});
}

void AnalyticsService::NewProgressionEvent(ProgressionStatus status, std::string_view progression1,
                                           std::string_view progression2) {
    Call call;
    call.kind = Call::Kind::Progression;
    call.status = status;
    call.progression1 = std::string(progression1);
    call.progression2 = std::string(progression2);
    Send(std::move(call), {{"call", "progression"},
                           {"status", Name(status)},
                           {"progression1", progression1},
                           {"progression2", progression2}});
}

// This is the live list: later events grow it and Reset empties it, so copy it to keep a snapshot.
const std::vector<AnalyticsService::Call>& AnalyticsService::Calls() {
    return TheState().calls;
}

void AnalyticsService::Reset() {
    State& s = TheState();
    s.initialized = false;
    s.calls.clear();
}

void AnalyticsService::SetLogFile(const std::filesystem::path& file) {
    TheState().log.Open(file);
}

const char* AnalyticsService::Name(ProgressionStatus status) {
    switch (status) {
        case ProgressionStatus::Start:
            return "start";
        case ProgressionStatus::Complete:
            return "complete";
        case ProgressionStatus::Fail:
            return "fail";
    }
    // Reached only by a value outside the enum.
    return "?";
}

}  // namespace engine::platform
