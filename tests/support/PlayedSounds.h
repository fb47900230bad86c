#pragma once

#include <algorithm>
#include <vector>

#include "game/flow/AudioEffectType.h"
#include "game/flow/GameSound.h"

namespace FloeRunner::testing {

/// The game's sound while it lives: it plays nothing and keeps every effect asked for, in order;
/// the sound that was there comes back when it goes.
class PlayedSounds : public GameSound {
public:
    PlayedSounds() : _previous(GameSound::Current()) { GameSound::SetCurrent(this); }
    ~PlayedSounds() override { GameSound::SetCurrent(_previous); }
    PlayedSounds(const PlayedSounds&) = delete;
    PlayedSounds& operator=(const PlayedSounds&) = delete;

    /// How often `et` was asked for.
    int Count(AudioEffectType et) const {
        return static_cast<int>(std::count(effects.begin(), effects.end(), et));
    }

    void Prepare(engine::core::Scene& /*scene*/) override {}
    void PlayEffect(AudioEffectType et) override { effects.push_back(et); }
    bool Enabled() const override { return true; }
    void SetSoundActivity(engine::core::Scene& /*scene*/, bool /*x*/) override {}

    std::vector<AudioEffectType> effects;

private:
    GameSound* _previous;
};

}  // namespace FloeRunner::testing
