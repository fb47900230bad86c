#include "engine/platform/Screen.h"

#include <string>

#include "engine/core/Log.h"

namespace engine::platform {

namespace {
int s_width = 540;
int s_height = 960;
}  // namespace

int Screen::Width() {
    return s_width;
}

int Screen::Height() {
    return s_height;
}

void Screen::SetSize(int width, int height) {
    // A zero or negative size would break every layout and every division by the screen size.
    if (width <= 0 || height <= 0) {
        engine::core::Log::Warning("ignoring screen size " + std::to_string(width) + "x" +
                                   std::to_string(height) + "; keeping " + std::to_string(s_width) +
                                   "x" + std::to_string(s_height));
        return;
    }
    s_width = width;
    s_height = height;
}

}  // namespace engine::platform
