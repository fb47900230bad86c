#pragma once

#include <glm/vec4.hpp>

#include "engine/assets/Reflect.h"
#include "engine/core/Component.h"
#include "engine/ui/UiRect.h"

namespace engine::render {
struct FrameData;
}

namespace engine::ui {

/// Base of the interface elements that draw in their RectTransform's rectangle: images, raw
/// images, text. Drawn while enabled and active; hit by ray casts while `raycastTarget` is on.
class Graphic : public core::Component {
public:
    /// Colour (linear RGBA, 0..1), multiplied by the alpha of the canvas groups above.
    glm::vec4 Color() const { return _color; }
    void SetColor(const glm::vec4& color) { _color = color; }
    bool RaycastTarget() const { return _raycastTarget; }
    void SetRaycastTarget(bool on) { _raycastTarget = on; }

    /// Adds this element's quads for `rect`, with `alpha` (the groups' product) multiplied into
    /// the colour, to the frame's interface quads (FrameData::AddUiQuad).
    virtual void AddQuads(const UiRect& rect, float alpha, render::FrameData& frame) const = 0;

    /// Declares `color` and `raycastTarget`.
    static void Reflect(assets::TypeBuilder<Graphic>& type);

private:
    glm::vec4 _color{1.0f};
    bool _raycastTarget = true;
};

}  // namespace engine::ui
