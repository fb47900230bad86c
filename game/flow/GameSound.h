#pragma once

#include "game/flow/AudioEffectType.h"

namespace engine::core {
class Scene;
}

namespace FloeRunner {

/// The sound as the game flow and every part that may not use the audio reach it. The game's top
/// level sets the current one for a run (the audio master behind it); without one nothing is
/// heard.
class GameSound {
public:
    virtual ~GameSound() = default;

    /// Makes sure the sound is there in `scene`: the game manager asks for it when it starts.
    virtual void Prepare(engine::core::Scene& scene) = 0;
    /// Plays one sound effect (nothing while the sound is switched off).
    virtual void PlayEffect(AudioEffectType et) = 0;
    /// Whether the player has the sound on; a part with an audio source of its own plays it only
    /// then.
    virtual bool Enabled() const = 0;
    /// Switches all sound on or off (the settings panel), making the sound in `scene` if need be.
    virtual void SetSoundActivity(engine::core::Scene& scene, bool x) = 0;

    /// The sound of the running game, or null.
    static GameSound* Current();
    /// Set by the run's start, cleared by its end.
    static void SetCurrent(GameSound* sound);
    /// PlayEffect on the current sound; nothing without one.
    static void Play(AudioEffectType et);
    /// Enabled of the current sound; false without one.
    static bool IsEnabled();
};

}  // namespace FloeRunner
