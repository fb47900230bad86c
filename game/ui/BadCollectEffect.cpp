/*
 * Supplies the loss variant of the counter's hooks: negative changes pass, the panel's path runs
 * downward, and the number is redrawn on each growth frame between `_lastVal` and `_endVal`
 * instead of once per change.
 */
#include "game/ui/BadCollectEffect.h"

#include <string>

#include "engine/assets/TypeBuilder.h"
#include "engine/math/Interpolation.h"
#include "engine/ui/RawImage.h"

namespace FloeRunner {

void BadCollectEffect::Reflect(engine::assets::TypeBuilder<BadCollectEffect>& type) {
    type.Base<CollectEffect>().State("_endVal", &BadCollectEffect::_endVal);
}

bool BadCollectEffect::Counts(int val) const {
    return val < 0;
}

void BadCollectEffect::SetUpLook(const glm::vec3& p, float height) {
    if (_image) {
        // Read before the next line overwrites it, because SetAlpha paints with this colour later.
        _starStartColor = _image->Color();
        _image->SetColor(glm::vec4(1.0f, 1.0f, 1.0f, 0.0f));
    }
    // Sinks below its placed position while it fades.
    _startPos = p;
    _endPos = p - glm::vec3(0.0f, height, 0.0f);
}

void BadCollectEffect::AddChange(int val) {
    _lastVal = _endVal;
    _endVal += val;
}

void BadCollectEffect::StartCount(int val) {
    _lastVal = 1;
    _endVal = val;
}

void BadCollectEffect::GrowthTick() {
    // A first loss of 5 runs from 1 to -5: at half progress 1 + (-6) x 0.5 = -2. The cast drops
    // fractions toward zero.
    const float shown = static_cast<float>(_lastVal) + static_cast<float>(_endVal - _lastVal) *
                                                           engine::math::Clamp01(_scaleProgress);
    SetText(std::to_string(static_cast<int>(shown)));
}

}  // namespace FloeRunner
