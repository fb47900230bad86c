#include "engine/platform/AppEvents.h"

#include "engine/core/Scene.h"
#include "engine/platform/StoredSettings.h"

namespace engine::platform {

// The components hear first, so that what they store on the way out is in the flush.
void AppEvents::Pause(bool paused) {
    _scene->SendApplicationPause(paused);
    if (paused) {
        _settings->Flush();
    }
}

void AppEvents::Focus(bool focused) {
    _scene->SendApplicationFocus(focused);
    if (!focused) {
        _settings->Flush();
    }
}

bool AppEvents::Quit() {
    _scene->SendApplicationQuit();
    return _settings->Flush();
}

void AppEvents::Report(InputEvent::Kind kind) {
    switch (kind) {
        case InputEvent::Kind::FocusLost:
        case InputEvent::Kind::FocusGained:
            Focus(kind == InputEvent::Kind::FocusGained);
            break;
        case InputEvent::Kind::Pause:
        case InputEvent::Kind::Resume:
            Pause(kind == InputEvent::Kind::Pause);
            break;
        default:
            break;
    }
}

}  // namespace engine::platform
