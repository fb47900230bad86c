// Any bytes, read as an input script: Parse refuses them with "source:line: reason", or gives
// events that keep the script's rules, and those events, written by Format and read again, come
// back the same, bit for bit (a -0 that came back as 0 would be a fault too).

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/InputScript.h"
#include "engine/platform/InputScriptError.h"

namespace {

using engine::platform::InputEvent;
using engine::platform::InputScript;
using engine::platform::InputScriptError;

// False when the text is refused, which it must be with the source name and a line number.
bool Parse(const std::string& text, std::vector<InputEvent>& events) {
    std::istringstream in(text);
    try {
        events = InputScript::Parse(in, "fuzz").Events();
        return true;
    } catch (const InputScriptError& error) {
        const std::string_view message = error.what();
        const std::size_t digits = message.find_first_not_of("0123456789", 5);
        if (message.rfind("fuzz:", 0) != 0 || digits == 5 || digits == std::string_view::npos ||
            message.compare(digits, 2, ": ") != 0) {
            __builtin_trap();
        }
        return false;
    }
}

bool SameBits(float a, float b) {
    return std::memcmp(&a, &b, sizeof(float)) == 0;
}

bool Same(const InputEvent& a, const InputEvent& b) {
    return a.frame == b.frame && a.kind == b.kind && SameBits(a.x, b.x) && SameBits(a.y, b.y) &&
           a.key == b.key;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<InputEvent> events;
    if (!Parse(std::string(reinterpret_cast<const char*>(data), size), events)) {
        return 0;
    }
    std::string recording;
    for (std::size_t i = 0; i < events.size(); ++i) {
        const InputEvent& event = events[i];
        const bool keepsTheRules = event.frame >= 0 && std::isfinite(event.x) &&
                                   std::isfinite(event.y) &&
                                   (i == 0 || events[i - 1].frame <= event.frame);
        const std::string line = InputScript::Format(event);
        if (!keepsTheRules || line.find_first_of("\r\n") != std::string::npos) {
            __builtin_trap();
        }
        recording += line;
        recording += '\n';
    }
    std::vector<InputEvent> again;
    if (!Parse(recording, again) || again.size() != events.size()) {
        __builtin_trap();
    }
    for (std::size_t i = 0; i < events.size(); ++i) {
        if (!Same(events[i], again[i])) {
            __builtin_trap();
        }
    }
    return 0;
}
