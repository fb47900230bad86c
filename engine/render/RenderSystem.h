#pragma once

#include <vector>

#include "engine/core/FrameSystem.h"
#include "engine/render/FrameData.h"
#include "engine/render/RenderList.h"

namespace engine::core {
class Scene;
}

namespace engine::render {

class FrameSource;
class RenderBackend;

/// The frame loop's drawing stage: gathers the scene into a frame and hands it to a backend, at
/// the screen size of platform::Screen.
class RenderSystem final : public core::FrameSystem {
public:
    RenderSystem(const core::Scene& scene, RenderBackend& backend)
        : _scene(&scene), _backend(&backend) {}

    void Render() override;
    /// Adds a source asked for its part of every frame, after the scene (not owned).
    void AddSource(FrameSource& source) { _sources.push_back(&source); }
    /// The frame drawn last.
    const FrameData& LastFrame() const { return _frame; }
    RenderBackend& Backend() const { return *_backend; }

private:
    const core::Scene* _scene;
    RenderBackend* _backend;
    std::vector<FrameSource*> _sources;
    RenderList _list;
    FrameData _frame;
};

}  // namespace engine::render
