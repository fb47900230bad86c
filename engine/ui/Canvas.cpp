/*
 * Works out the scale of an interface and the frame its children are laid out in. Both kinds of
 * canvas take their scale from the screen size; a screen canvas then uses the screen rectangle,
 * while a world canvas uses its own size in scaled pixels, which WorldMatrix turns back into
 * layout units.
 */
#include "engine/ui/Canvas.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/assets/TypeBuilder.h"
#include "engine/core/Transform.h"
#include "engine/platform/Screen.h"

namespace engine::ui {

void Canvas::SetReferenceSize(float width, float height) {
    _referenceWidth = width;
    _referenceHeight = height;
}

// Blending logarithms makes opposite ratios cancel: at a match of 0.5, twice the reference width
// and half its height give exp(0) = 1, where a plain average would give 1.25. The screen and
// reference sizes must be above 0.
float Canvas::ScaleFactor() const {
    const float logWidth = std::log(float(platform::Screen::Width()) / _referenceWidth);
    const float logHeight = std::log(float(platform::Screen::Height()) / _referenceHeight);
    return std::exp(logWidth + (logHeight - logWidth) * _matchWidthOrHeight);
}

UiRect Canvas::Rect() {
    return UiRect{{0.0f, 0.0f},
                  {float(platform::Screen::Width()), float(platform::Screen::Height())}};
}

UiFrame Canvas::ScreenFrame(float scale) {
    UiFrame frame;
    frame.rect = Rect();
    frame.pivot = frame.rect.Center();
    frame.scale = scale;
    return frame;
}

UiFrame Canvas::Frame() const {
    const float scale = ScaleFactor();
    if (!IsWorldSpace()) {
        return ScreenFrame(scale);
    }
    UiFrame frame;
    // A size of 100 x 100 at scale 2 runs from (-100, -100) to (100, 100).
    frame.rect = UiRect{-0.5f * _size * scale, 0.5f * _size * scale};
    frame.scale = scale;
    return frame;
}

glm::mat4 Canvas::WorldMatrix() const {
    // Undoes the scale that Frame() applied: at scale 2, 200 frame pixels become 100 layout units
    // again. It is applied before the Transform, and z is left alone.
    const float perUnit = 1.0f / ScaleFactor();
    return glm::scale(GetTransform().LocalToWorldMatrix(), glm::vec3(perUnit, perUnit, 1.0f));
}

void Canvas::Reflect(assets::TypeBuilder<Canvas>& type) {
    type.Field("renderMode", &Canvas::_renderMode)
        .Field("size", &Canvas::_size)
        .Field("matchWidthOrHeight", &Canvas::_matchWidthOrHeight)
        .Field("referenceWidth", &Canvas::_referenceWidth)
        .Field("referenceHeight", &Canvas::_referenceHeight)
        .Field("sortOrder", &Canvas::_sortOrder);
}

}  // namespace engine::ui
