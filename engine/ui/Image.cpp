/*
 * Turns an image into one quad: picks the sprite name to show, fades the colour's alpha and looks
 * the name up in Sprites.
 */
#include "engine/ui/Image.h"

#include "engine/assets/TypeBuilder.h"
#include "engine/render/FrameData.h"
#include "engine/ui/Sprites.h"

namespace engine::ui {

void Image::AddQuads(const UiRect& rect, float alpha, render::FrameData& frame) const {
    // A non-empty override wins even when its name is unknown; the result is then plain colour,
    // not `_sprite`.
    const std::string& shown = _overrideSprite.empty() ? _sprite : _overrideSprite;
    glm::vec4 color = Color();
    color.a *= alpha;
    frame.AddUiQuad(render::UiQuad{rect.min,
                                   rect.max,
                                   {0.0f, 0.0f},
                                   {1.0f, 1.0f},
                                   color,
                                   shown.empty() ? nullptr : Sprites::Find(shown)});
}

void Image::Reflect(assets::TypeBuilder<Image>& type) {
    type.Base<Graphic>()
        .Field("sprite", &Image::_sprite)
        .Field("overrideSprite", &Image::_overrideSprite);
}

}  // namespace engine::ui
