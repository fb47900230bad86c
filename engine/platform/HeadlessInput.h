#pragma once

#include "engine/core/FrameSystem.h"
#include "engine/platform/InputScript.h"
#include "engine/platform/InputState.h"

namespace engine::platform {

/// Feeds an InputState from an input script instead of a device, for tests and replays.
class HeadlessInput : public core::FrameSystem {
public:
    /// Plays `script`; an empty script gives idle input on every frame.
    explicit HeadlessInput(InputScript script);

    /// Starts `frame` on `state`, then applies every event of that frame in script order.
    void BeginFrame(int frame, InputState& state);
    /// As a frame-loop system: feeds the process-wide Input state.
    void BeginFrame(int frame) override;

private:
    InputScript _script;
};

}  // namespace engine::platform
