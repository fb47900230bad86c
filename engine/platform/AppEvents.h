#pragma once

#include "engine/platform/InputEvent.h"

namespace engine::core {
class Scene;
}

namespace engine::platform {

class StoredSettings;

/// Carries the app's life events to the scene's components (their pause, focus and quit hooks)
/// and keeps the stored settings safe: they are written when the app goes to the background,
/// loses focus or quits. The window (or a test) reports the events here.
class AppEvents {
public:
    AppEvents(core::Scene& scene, StoredSettings& settings)
        : _scene(&scene), _settings(&settings) {}

    /// The app went to the background or was minimised (true), or came back (false).
    void Pause(bool paused);
    /// The app's window gained (true) or lost (false) the focus.
    void Focus(bool focused);
    /// The app is about to quit: the components hear it, then the settings are written. False
    /// when they could not be (the error is logged), so the app can exit with a failure.
    bool Quit();
    /// Focus or Pause for one of the app's own input events (FocusLost, FocusGained, Pause,
    /// Resume, as a script or a device reports them); other kinds are ignored.
    void Report(InputEvent::Kind kind);

private:
    core::Scene* _scene;
    StoredSettings* _settings;
};

}  // namespace engine::platform
