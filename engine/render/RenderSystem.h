#pragma once

#include <functional>
#include <utility>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/FrameSystem.h"
#include "engine/render/FrameData.h"
#include "engine/render/RenderList.h"

namespace engine::core {
class Scene;
}

namespace engine::render {

class FrameSource;
class RenderBackend;

/// The frame loop's drawing stage: gathers the scene into a frame and hands it to a backend.
class RenderSystem final : public core::FrameSystem {
public:
    /// Answers the size of the screen drawn to, in pixels; asked at every drawn frame.
    using ScreenSize = std::function<glm::ivec2()>;

    RenderSystem(const core::Scene& scene, RenderBackend& backend, ScreenSize screenSize)
        : _scene(&scene), _backend(&backend), _screenSize(std::move(screenSize)) {}

    /// Gathers and draws the frame, unless drawing is off.
    void Render() override;
    /// Whether the coming frames are gathered and drawn; on at first. A run that shows no frame
    /// turns it off (headless), and back on for a frame it keeps (the one of a screenshot).
    void SetDrawing(bool drawing) { _drawing = drawing; }
    bool Drawing() const { return _drawing; }
    /// Adds a source asked for its part of every drawn frame, after the scene (not owned).
    void AddSource(FrameSource& source) { _sources.push_back(&source); }
    /// The frame drawn last.
    const FrameData& LastFrame() const { return _frame; }
    RenderBackend& Backend() const { return *_backend; }

private:
    const core::Scene* _scene;
    RenderBackend* _backend;
    ScreenSize _screenSize;
    bool _drawing = true;
    std::vector<FrameSource*> _sources;
    RenderList _list;
    FrameData _frame;
};

}  // namespace engine::render
