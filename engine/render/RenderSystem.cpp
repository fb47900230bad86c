#include "engine/render/RenderSystem.h"

#include "engine/core/Time.h"
#include "engine/platform/Screen.h"
#include "engine/render/FrameSource.h"
#include "engine/render/RenderBackend.h"

namespace engine::render {

void RenderSystem::Render() {
    _list.Build(*_scene, platform::Screen::Width(), platform::Screen::Height(),
                core::Time::SinceStart(), _frame);
    for (FrameSource* source : _sources) {
        source->Contribute(_frame);
    }
    _backend->Draw(_frame);
}

}  // namespace engine::render
