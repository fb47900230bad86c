#include "engine/ui/Canvas.h"

#include <cmath>

#include "engine/assets/TypeBuilder.h"
#include "engine/platform/Screen.h"

namespace engine::ui {

void Canvas::SetReferenceSize(float width, float height) {
    _referenceWidth = width;
    _referenceHeight = height;
}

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

void Canvas::Reflect(assets::TypeBuilder<Canvas>& type) {
    type.Field("matchWidthOrHeight", &Canvas::_matchWidthOrHeight)
        .Field("referenceWidth", &Canvas::_referenceWidth)
        .Field("referenceHeight", &Canvas::_referenceHeight)
        .Field("sortOrder", &Canvas::_sortOrder);
}

}  // namespace engine::ui
