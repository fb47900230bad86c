#pragma once

#include "engine/core/FrameSystem.h"

namespace engine::audio {

/// The frame loop's audio stage: at the start of each frame it moves the silent device's voices
/// on by the frame time (Time::DeltaTime), so a clip that does not loop ends once its length of
/// frame time has passed. OpenAL voices play by themselves.
class AudioSystem : public core::FrameSystem {
public:
    /// Advances the current device's voices, if a device is open.
    void BeginFrame(int frame) override;
};

}  // namespace engine::audio
