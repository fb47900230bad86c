#pragma once

#include <functional>

#include "engine/core/FrameSystem.h"

namespace engine::core {
class Transform;
}

namespace engine::audio {

/// The frame loop's audio stage. At the start of each frame it puts the listener where the
/// transform it is given stands (the run gives it the main camera's), which refreshes the
/// spatial sources, and moves the silent device's voices on by the frame time
/// (Time::DeltaTime), so a clip that does not loop ends once its length of frame time has
/// passed. OpenAL voices play by themselves.
class AudioSystem : public core::FrameSystem {
public:
    /// Where the listener is found each frame; null (or no function) leaves it where it was.
    using ListenerFinder = std::function<const core::Transform*()>;

    explicit AudioSystem(ListenerFinder listener = {});

    /// Places the listener and advances the current device's voices, if a device is open.
    void BeginFrame(int frame) override;

private:
    ListenerFinder _listener;
};

}  // namespace engine::audio
