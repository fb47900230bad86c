#pragma once

#include <vector>

#include "engine/core/FrameSystem.h"

namespace engine::platform {

class InputSource;

/// The input stage of a frame: starts the process-wide input state for the frame, then lets each
/// source feed its events, in the order the sources were added.
class InputStage final : public core::FrameSystem {
public:
    /// Adds a source (not owned), fed after those added before it.
    void Add(InputSource& source);
    void BeginFrame(int frame) override;

private:
    std::vector<InputSource*> _sources;
};

}  // namespace engine::platform
