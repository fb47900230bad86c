#include "engine/render/MeshRenderer.h"

namespace engine::render {

void MeshRenderer::Reflect(assets::TypeBuilder<MeshRenderer>& type) {
    type.Base<Drawable>().Field("mesh", &MeshRenderer::_mesh);
}

}  // namespace engine::render
