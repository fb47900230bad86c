#pragma once

#include "engine/render/FrameData.h"
#include "engine/render/RenderBackend.h"

namespace engine::render {

/// Draws nothing but counts the draw calls a real backend would make, for headless runs.
class NullBackend final : public RenderBackend {
public:
    void Draw(const FrameData& frame) override { _drawCalls = frame.DrawCalls(); }
    int DrawCalls() const override { return _drawCalls; }
    bool ReadPixels(std::vector<std::uint8_t>&, int&, int&) override { return false; }

private:
    int _drawCalls = 0;
};

}  // namespace engine::render
