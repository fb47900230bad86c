/*
 * Exposes the private mesh name under the field name "sprite", on top of what Drawable declares.
 */
#include "engine/render/SpriteRenderer.h"

#include "engine/assets/TypeBuilder.h"

namespace engine::render {

void SpriteRenderer::Reflect(assets::TypeBuilder<SpriteRenderer>& type) {
    type.Base<Drawable>().Field("sprite", &SpriteRenderer::_sprite);
}

}  // namespace engine::render
