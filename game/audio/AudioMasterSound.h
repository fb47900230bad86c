#pragma once

#include "game/flow/GameSound.h"

namespace FloeRunner {

/// The game's sound as the flow reaches it: the audio master, made on first use.
class AudioMasterSound final : public GameSound {
public:
    /// AudioMaster::Instance(scene).
    void Prepare(engine::core::Scene& scene) override;
    /// AudioMaster::PlayEffect(et).
    void PlayEffect(AudioEffectType et) override;
    /// AudioMaster::AudioEnabled.
    bool Enabled() const override;
    /// AudioMaster::Instance(scene).SetSoundActivity(x).
    void SetSoundActivity(engine::core::Scene& scene, bool x) override;
};

}  // namespace FloeRunner
