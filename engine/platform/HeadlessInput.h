#pragma once

#include "engine/core/FrameSystem.h"
#include "engine/platform/InputScript.h"
#include "engine/platform/InputSource.h"
#include "engine/platform/InputState.h"

namespace engine::platform {

/// Feeds input from an input script instead of a device, for tests and replays: as a source of
/// an InputStage, or on its own as the frame loop's whole input stage.
class HeadlessInput : public core::FrameSystem, public InputSource {
public:
    /// Plays `script`; an empty script gives idle input on every frame.
    explicit HeadlessInput(InputScript script);

    /// Applies every event of `frame` to `state`, in script order.
    void Feed(int frame, InputState& state) override;
    /// Starts `frame` on `state`, then feeds it.
    void BeginFrame(int frame, InputState& state);
    /// As a frame-loop system: feeds the process-wide Input state.
    void BeginFrame(int frame) override;

private:
    InputScript _script;
};

}  // namespace engine::platform
