#pragma once

#include <cstdint>

#include "engine/assets/Reflect.h"
#include "engine/core/Component.h"

/// Base of the end windows. A window fades in through the canvas group on its own object after
/// a delay, takes input from the moment the fade begins and starts the particle systems on it
/// and its active children once the fade has ended; hidden, it stops taking input at once,
/// fades out and deactivates itself.
class WindowCore : public engine::core::Component {
public:
    /// Activates the window, stops its particle systems and sets its alpha to 0, then fades it
    /// in over 0.3 s after `time` seconds: interactable from the fade's start, particles played
    /// at its end.
    virtual void Show(float time);
    /// Makes the window non-interactable at once and fades it out over 0.2 s, then deactivates
    /// it, unless it has been shown again in the meantime.
    virtual void Hide();

    /// Declares the run-time state.
    static void Reflect(engine::assets::TypeBuilder<WindowCore>& type);

    static constexpr float FADE_IN_TIME = 0.3f;
    static constexpr float FADE_OUT_TIME = 0.2f;

private:
    // Calls of Show so far: a fade-out only deactivates the window it began on.
    std::uint32_t _shows = 0;
    bool _reportedNoGroup = false;
};
