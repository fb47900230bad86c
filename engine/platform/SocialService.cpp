/*
 * Keeps one process-wide record of the social calls made and mirrors each to a JSON lines log,
 * contacting no outside service. Initialize, ActivateApp and LogAppEvent each build a Call and a
 * matching JSON line, then hand both to Send. The record grows whether or not a log is open.
 */
#include "engine/platform/SocialService.h"

#include <nlohmann/json.hpp>

#include "engine/platform/JsonLinesLog.h"

namespace engine::platform {

namespace {

struct State {
    bool initialized = false;
    bool initializeSucceeds = true;
    std::vector<SocialService::Call> calls;
    JsonLinesLog log{"social log"};
};

// Built on first use, so callers running during static initialisation still find it ready.
State& TheState() {
    static State state;
    return state;
}

// Records `call` and logs it as `line` with the frame added.
void Send(SocialService::Call call, nlohmann::ordered_json line) {
    State& s = TheState();
    s.calls.push_back(std::move(call));
    s.log.WriteStamped(std::move(line));
}

}  // namespace

bool SocialService::IsInitialized() {
    return TheState().initialized;
}

void SocialService::Initialize(const std::function<void()>& onInitComplete) {
    State& s = TheState();
    // Once initialised, it stays so.
    const bool ok = s.initialized || s.initializeSucceeds;
    // Set before the callback runs, since that asks IsInitialized. With initialized true and the
    // switch false, ok is still true.
    s.initialized = ok;
    Call call;
    call.succeeded = ok;
    Send(std::move(call), {{"call", "initialize"}, {"ok", ok}});
    if (onInitComplete) {
        onInitComplete();
    }
}

void SocialService::ActivateApp() {
    Call call;
    call.kind = Call::Kind::ActivateApp;
    Send(std::move(call), {{"call", "activate"}});
}

void SocialService::LogAppEvent(std::string_view eventName, const Parameters& parameters) {
    Call call;
    call.kind = Call::Kind::LogAppEvent;
    call.eventName = std::string(eventName);
    call.parameters = parameters;
    // Begins as an object so that empty parameters are written as {} and not null.
    nlohmann::ordered_json values = nlohmann::ordered_json::object();
    for (const auto& [key, value] : parameters) {
        values[key] = value;
    }
    Send(std::move(call), {{"call", "event"}, {"event", eventName}, {"parameters", values}});
}

// The reference is to the live list: later calls and Reset change what it shows.
const std::vector<SocialService::Call>& SocialService::Calls() {
    return TheState().calls;
}

void SocialService::Reset() {
    State& s = TheState();
    s.initialized = false;
    s.calls.clear();
}

void SocialService::SetInitializeSucceeds(bool succeeds) {
    TheState().initializeSucceeds = succeeds;
}

bool SocialService::InitializeSucceeds() {
    return TheState().initializeSucceeds;
}

// Calls recorded earlier are not written to the new file.
void SocialService::SetLogFile(const std::filesystem::path& file) {
    TheState().log.Open(file);
}

}  // namespace engine::platform
