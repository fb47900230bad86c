/*
 * Passes the flow's sound calls on to the audio master and keeps no state; Enabled reads the
 * global switch, so asking never creates a master.
 */
#include "game/audio/AudioMasterSound.h"

#include "game/audio/AudioMaster.h"

namespace FloeRunner {

void AudioMasterSound::Prepare(engine::core::Scene& scene) {
    AudioMaster::Instance(scene);
}

void AudioMasterSound::PlayEffect(AudioEffectType et) {
    AudioMaster::PlayEffect(et);
}

void AudioMasterSound::SetSoundActivity(engine::core::Scene& scene, bool x) {
    AudioMaster::Instance(scene).SetSoundActivity(x);
}

bool AudioMasterSound::Enabled() const {
    return AudioMaster::AudioEnabled;
}

}  // namespace FloeRunner
