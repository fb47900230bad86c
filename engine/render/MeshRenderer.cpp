/*
 * Ties the name `mesh` to its private member, on top of Drawable's description.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/assets/TypeBuilder.h"

namespace engine::render {

void MeshRenderer::Reflect(assets::TypeBuilder<MeshRenderer>& type) {
    type.Base<Drawable>().Field("mesh", &MeshRenderer::_mesh);
}

}  // namespace engine::render
