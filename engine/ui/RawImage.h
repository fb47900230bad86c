#pragma once

#include "engine/assets/Reflect.h"
#include "engine/ui/Graphic.h"

namespace engine::ui {

/// One quad of plain colour over its rectangle (a backdrop, a fade).
class RawImage : public Graphic {
public:
    /// One untextured quad over `rect`, colour alpha times `alpha`.
    void AddQuads(const UiRect& rect, float alpha, render::FrameData& frame) const override;

    /// Declares Graphic's fields.
    static void Reflect(assets::TypeBuilder<RawImage>& type);
};

}  // namespace engine::ui
