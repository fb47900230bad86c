/*
 * Rebuilds one reused frame from the scene, lets the sources add to it, then hands it to the
 * backend.
 */
#include "engine/render/RenderSystem.h"

#include "engine/core/Time.h"
#include "engine/render/FrameSource.h"
#include "engine/render/RenderBackend.h"

namespace engine::render {

void RenderSystem::Render() {
    if (!_drawing) {
        return;
    }
    const glm::ivec2 size = _screenSize();
    _list.Build(*_scene, size.x, size.y, core::Time::SinceStart(), _frame);
    // Build clears the interface quads and batches, so sources must come after it.
    for (FrameSource* source : _sources) {
        source->Contribute(_frame);
    }
    _backend->Draw(_frame);
}

}  // namespace engine::render
