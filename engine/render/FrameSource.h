#pragma once

namespace engine::render {

struct FrameData;

/// Something outside the scene's meshes that adds to each frame (the user interface's quads);
/// RenderSystem asks every source after it has gathered the scene.
class FrameSource {
public:
    virtual ~FrameSource() = default;
    virtual void Contribute(FrameData& frame) = 0;
};

}  // namespace engine::render
