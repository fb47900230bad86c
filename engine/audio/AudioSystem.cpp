#include "engine/audio/AudioSystem.h"

#include "engine/audio/AudioDevice.h"
#include "engine/core/Time.h"

namespace engine::audio {

void AudioSystem::BeginFrame(int /*frame*/) {
    if (AudioDevice* device = AudioDevice::Current()) {
        device->Advance(core::Time::DeltaTime());
    }
}

}  // namespace engine::audio
