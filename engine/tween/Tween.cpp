/*
 * Forwards each handle call to its record, looked up by id every time because records move as the
 * list grows and go away once finished. A failed lookup turns the call into a no-op, and the
 * setters still return the handle so that chains go on.
 */
#include "engine/tween/Tween.h"

#include <algorithm>
#include <utility>

#include "engine/tween/Tweens.h"

namespace engine::tween {

Tween& Tween::Delay(float seconds) {
    // Every step subtracts the delay from the clock, so changing it after the start would make the
    // progress jump.
    if (Tweens::Record* r = Tweens::Find(_tweens, _id); r && !r->started) {
        r->delay = std::max(0.0f, seconds);
    }
    return *this;
}

Tween& Tween::OnStart(std::function<void()> callback) {
    if (Tweens::Record* r = Tweens::Find(_tweens, _id); r && !r->started) {
        r->onStart = std::move(callback);
    }
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
    if (Tweens::Record* r = Tweens::Find(_tweens, _id)) {
        r->onComplete = std::move(callback);
    }
    return *this;
}

Tween& Tween::Ease(Easing easing) {
    if (Tweens::Record* r = Tweens::Find(_tweens, _id)) {
        r->easing = easing;
    }
    return *this;
}

void Tween::Cancel() {
    if (Tweens::Record* r = Tweens::Find(_tweens, _id)) {
        // This only marks the record; AdvanceTweens erases it later, so callbacks may cancel
        // tweens during a pass.
        Tweens::Finish(*r);
    }
}

bool Tween::Active() const {
    return Tweens::Find(_tweens, _id) != nullptr;
}

}  // namespace engine::tween
