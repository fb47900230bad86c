/*
 * Funnels the five named pulse calls into Play, which drops the pulse while disabled and otherwise
 * records it, logs it if a log is open and hands it to HapticMotor. The switch, the record and the
 * log sit in one state that every caller shares.
 */
#include "engine/platform/Haptics.h"

#include <cstdio>
#include <string_view>

#include "engine/core/Time.h"
#include "engine/platform/HapticMotor.h"
#include "engine/platform/JsonLinesLog.h"

namespace engine::platform {

namespace {

// Pulses the record holds before it grows: more than a run plays, so playing allocates nothing.
constexpr std::size_t kRecordedAtOnce = 256;

struct State {
    bool enabled = true;
    std::vector<HapticPulse> played;
    JsonLinesLog log{"haptics log"};
};

// Built on the first call, so it is ready even for code that runs during static initialization.
State& TheState() {
    static State state;
    return state;
}

}  // namespace

void Haptics::Prepare() {
    HapticMotor::Prepare();
}

void Haptics::Light() {
    Play(HapticPulse::Light);
}
void Haptics::Medium() {
    Play(HapticPulse::Medium);
}
void Haptics::Heavy() {
    Play(HapticPulse::Heavy);
}
void Haptics::Success() {
    Play(HapticPulse::Success);
}
void Haptics::Failure() {
    Play(HapticPulse::Failure);
}

void Haptics::SetEnabled(bool enabled) {
    TheState().enabled = enabled;
}

bool Haptics::Enabled() {
    return TheState().enabled;
}

// The reference is to the live record: later pulses and ClearRecord change it, and growth
// invalidates iterators into it.
const std::vector<HapticPulse>& Haptics::Played() {
    return TheState().played;
}

void Haptics::ClearRecord() {
    std::vector<HapticPulse>& played = TheState().played;
    played.clear();
    // Clearing keeps the capacity, so only the first call has to allocate; without one, the record
    // grows from its first pulse.
    played.reserve(kRecordedAtOnce);
}

void Haptics::SetLogFile(const std::filesystem::path& file) {
    TheState().log.Open(file);
}

const char* Haptics::Name(HapticPulse pulse) {
    switch (pulse) {
        case HapticPulse::Light:
            return "Light";
        case HapticPulse::Medium:
            return "Medium";
        case HapticPulse::Heavy:
            return "Heavy";
        case HapticPulse::Success:
            return "Success";
        case HapticPulse::Failure:
            return "Failure";
    }
    // Reached only by a value outside the enum, such as a cast integer.
    return "?";
}

void Haptics::Play(HapticPulse pulse) {
    State& s = TheState();
    if (!s.enabled) {
        return;
    }
    s.played.push_back(pulse);
    if (s.log.IsOpen()) {
        // Formatted in place: the names need no escaping, and a pulse in play allocates nothing.
        char line[64];
        // The longest line fits: 10 characters before the name, 7 for "Success", 10 up to the
        // number, at most 11 for a 32-bit number and the brace make 39 of 64.
        const int length = std::snprintf(line, sizeof line, "{\"pulse\":\"%s\",\"frame\":%d}",
                                         Name(pulse), core::Time::FrameCount());
        s.log.Write(std::string_view(line, static_cast<std::size_t>(length)));
    }
    HapticMotor::Play(pulse);
}

}  // namespace engine::platform
