/*
 * Ties the AudioSource type to the name "AudioSource" in the registry shared by all.
 */
#include "engine/audio/RegisterAudioComponents.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/audio/AudioSource.h"

namespace engine::audio {

void RegisterAudioComponents() {
    assets::ComponentRegistry::Global().Add<AudioSource>("AudioSource");
}

}  // namespace engine::audio
