#include "engine/audio/AudioSystem.h"

#include <utility>

#include "engine/audio/AudioDevice.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace engine::audio {

AudioSystem::AudioSystem(ListenerFinder listener) : _listener(std::move(listener)) {}

void AudioSystem::BeginFrame(int /*frame*/) {
    AudioDevice* device = AudioDevice::Current();
    if (!device) {
        return;
    }
    // The listener stands where the last frame drew from; sounds started this frame take that
    // place too.
    if (const core::Transform* listener = _listener ? _listener() : nullptr) {
        device->SetListener(listener->Position(), listener->Rotation());
    }
    device->Advance(core::Time::DeltaTime());
}

}  // namespace engine::audio
