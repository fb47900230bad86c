#pragma once

#include <cstdint>
#include <vector>

namespace engine::render {

struct FrameData;

/// Where frames are drawn: OpenGL, or nothing at all for headless runs.
class RenderBackend {
public:
    virtual ~RenderBackend() = default;
    /// Draws one frame.
    virtual void Draw(const FrameData& frame) = 0;
    /// Draw calls made by the last Draw.
    virtual int DrawCalls() const = 0;
    /// The last frame as RGBA rows from the top; false when this backend keeps no pixels.
    virtual bool ReadPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) = 0;
};

}  // namespace engine::render
