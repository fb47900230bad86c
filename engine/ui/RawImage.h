#pragma once

#include <string>
#include <utility>

#include "engine/assets/Reflect.h"
#include "engine/ui/Graphic.h"

namespace engine::ui {

/// One quad over its rectangle: plain colour (a backdrop, a fade), or a built-in sprite (Sprites)
/// tinted by the colour when `texture` names one.
class RawImage : public Graphic {
public:
    /// The sprite's name; "" (or an unknown name) is plain colour.
    const std::string& Texture() const { return _texture; }
    void SetTexture(std::string texture) { _texture = std::move(texture); }

    /// One quad over `rect`, colour alpha times `alpha`.
    void AddQuads(const UiRect& rect, float alpha, render::FrameData& frame) const override;

    /// Declares Graphic's fields and `texture`.
    static void Reflect(assets::TypeBuilder<RawImage>& type);

private:
    std::string _texture;
};

}  // namespace engine::ui
