/*
 * Clamps progress to the range 0 to 1, then shapes it by the chosen curve.
 */
#include "engine/tween/Easing.h"

#include "engine/math/Interpolation.h"

namespace engine::tween {

float Evaluate(Easing easing, float t) {
    const float p = math::Clamp01(t);
    switch (easing) {
        case Easing::OutQuad:
            // At p = 0.25 this is 1 - 0.75 * 0.75 = 0.4375.
            return 1.0f - (1.0f - p) * (1.0f - p);
        case Easing::Linear:
            break;
    }
    return p;
}

}  // namespace engine::tween
