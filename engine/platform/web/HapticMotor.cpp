#include "engine/platform/HapticMotor.h"

#include <emscripten.h>

namespace engine::platform {

namespace {

// clang-format off
// The page's vibration call, where the browser has one (phones' Chrome and Firefox; not Safari).
// `pattern` is milliseconds on, off, on, ...
EM_JS(void, Vibrate, (const char* pattern), {
    if (typeof navigator !== "undefined" && navigator.vibrate) {
        navigator.vibrate(JSON.parse(UTF8ToString(pattern)));
    }
});
// clang-format on

// Indexed by HapticPulse; the same lengths as the controller's rumble on the desktop.
constexpr const char* kPatterns[] = {
    "[40]",          // Light
    "[70]",          // Medium
    "[120]",         // Heavy
    "[50, 50, 50]",  // Success
    "[300]",         // Failure
};

}  // namespace

void HapticMotor::Prepare() {}

void HapticMotor::Play(HapticPulse pulse) {
    Vibrate(kPatterns[static_cast<int>(pulse)]);
}

}  // namespace engine::platform
