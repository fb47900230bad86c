#pragma once

#include <cstdint>
#include <functional>

#include "engine/tween/Easing.h"

namespace engine::tween {

class Tweens;

/// A handle on one tween of a Tweens system, returned when the tween is made; the setters are
/// meant to be chained right then. Once the tween has completed, been cancelled or been dropped
/// (its owner destroyed), every call on the handle does nothing. A default handle names no
/// tween. A handle must not outlive its Tweens system.
class Tween {
public:
    /// A handle that names no tween.
    Tween() = default;

    /// Waits `seconds` (negative: 0) before the tween starts; only before it has started.
    Tween& Delay(float seconds);
    /// Called once when the delay is over, before the tween reads its start value through its
    /// getter and takes its first step (so it may set up the value to start from); only before
    /// it has started.
    Tween& OnStart(std::function<void()> callback);
    /// Called once, in the frame in which the setter is given the end value exactly.
    Tween& OnComplete(std::function<void()> callback);
    /// How progress maps to the blend; Linear unless set.
    Tween& Ease(Easing easing);
    /// Stops the tween where it is, without completing it (no completion callback).
    void Cancel();
    /// True while the tween waits out its delay or runs.
    bool Active() const;

private:
    friend class Tweens;
    Tween(Tweens& tweens, std::uint64_t id) : _tweens(&tweens), _id(id) {}

    Tweens* _tweens = nullptr;
    std::uint64_t _id = 0;
};

}  // namespace engine::tween
