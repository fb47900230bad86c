#pragma once

#include <glm/common.hpp>
#include <glm/vec2.hpp>

#include "engine/ui/UiRect.h"

namespace engine::ui {

/// Where an interface object is laid out: its rectangle and pivot point in layout coordinates,
/// the map from those to screen pixels (offset + factor * point, which carries the local scales
/// of the object and of the objects above it) and the canvas's pixels per layout unit.
struct UiFrame {
    UiRect rect;
    glm::vec2 pivot{0.0f};
    glm::vec2 offset{0.0f};
    glm::vec2 factor{1.0f};
    float scale = 1.0f;

    /// A layout point in screen pixels.
    glm::vec2 ToScreen(const glm::vec2& point) const { return offset + factor * point; }
    /// The rectangle in screen pixels.
    UiRect ScreenRect() const {
        const glm::vec2 a = ToScreen(rect.min);
        const glm::vec2 b = ToScreen(rect.max);
        return UiRect{glm::min(a, b), glm::max(a, b)};
    }
};

}  // namespace engine::ui
