/*
 * Turns a raw image into one quad, with the group alpha multiplied into the colour and the texture
 * name looked up in Sprites.
 */
#include "engine/ui/RawImage.h"

#include "engine/assets/TypeBuilder.h"
#include "engine/render/FrameData.h"
#include "engine/ui/Sprites.h"

namespace engine::ui {

void RawImage::AddQuads(const UiRect& rect, float alpha, render::FrameData& frame) const {
    glm::vec4 color = Color();
    color.a *= alpha;
    // The uv range covers the whole sprite, so it stretches to the rectangle's proportions.
    frame.AddUiQuad(render::UiQuad{rect.min,
                                   rect.max,
                                   {0.0f, 0.0f},
                                   {1.0f, 1.0f},
                                   color,
                                   _texture.empty() ? nullptr : Sprites::Find(_texture)});
}

void RawImage::Reflect(assets::TypeBuilder<RawImage>& type) {
    type.Base<Graphic>().Field("texture", &RawImage::_texture);
}

}  // namespace engine::ui
