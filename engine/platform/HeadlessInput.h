#pragma once

#include "engine/core/FrameSystem.h"
#include "engine/platform/InputScript.h"
#include "engine/platform/InputSource.h"
#include "engine/platform/InputState.h"

namespace engine::platform {

class AppEvents;

/// Feeds input from an input script instead of a device, for tests and replays: as a source of
/// an InputStage, or on its own as the frame loop's whole input stage. The script's own app
/// events (focus lost and gained, pause and resume) go to the app events given with
/// SetAppEvents, as a window reports the live ones.
class HeadlessInput : public core::FrameSystem, public InputSource {
public:
    /// Plays `script`; an empty script gives idle input on every frame.
    explicit HeadlessInput(InputScript script);

    /// Where the script's focus and pause events go (not owned; null: nowhere, they are
    /// dropped).
    void SetAppEvents(AppEvents* events) { _appEvents = events; }

    /// Applies every event of `frame` to `state`, in script order; focus and pause events are
    /// reported to the app events instead.
    void Feed(int frame, InputState& state) override;
    /// Starts `frame` on `state`, then feeds it.
    void BeginFrame(int frame, InputState& state);
    /// As a frame-loop system: feeds the process-wide Input state.
    void BeginFrame(int frame) override;

private:
    InputScript _script;
    AppEvents* _appEvents = nullptr;
};

}  // namespace engine::platform
