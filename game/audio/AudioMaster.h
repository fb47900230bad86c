#pragma once

#include <array>
#include <cstddef>
#include <map>
#include <string_view>

#include "engine/assets/Reflect.h"
#include "engine/core/Ref.h"
#include "game/flow/AudioEffectType.h"
#include "game/flow/RestartableObject.h"

namespace engine::audio {
class AudioClip;
class AudioSource;
}  // namespace engine::audio

namespace engine::core {
class Scene;
}

namespace FloeRunner {

/// Plays the looping music and the sound effects. Made on first use as the scene object
/// "AudioMaster"; it loads every clip once and keeps five effect sources (children named
/// "effectAudioSource") that it hands out in turn: once all five are out, a new effect takes the
/// one handed out longest ago, cutting it off. Gameplay code plays effects only through the
/// static PlayEffect. AudioEnabled silences everything.
///
/// A level restart stops the effects still sounding and frees their sources; the game's pause
/// pauses music and effects. The music is never touched by restarts: it loops for the master's
/// whole life while sound is on.
class AudioMaster : public RestartableObject {
public:
    /// Number of effect sources, and the capacity of both source queues.
    static constexpr int MAX_EFFECTS_SOURCES_COUNT = 5;
    /// Prefix of every clip's resource path.
    static constexpr std::string_view TRACKS_PATH = "Sound/";

    /// The global sound switch; true at program start, changed through SetSoundActivity.
    static inline bool AudioEnabled = true;

    /// The single instance, or null; never creates one.
    static AudioMaster* Current() { return _current.Get(); }
    /// The single instance; when there is none, creates "AudioMaster" in `scene` with an audio
    /// master and prepares it (sources, clips, music).
    static AudioMaster& Instance(engine::core::Scene& scene);
    /// The single instance, created in the game manager's scene when there is none; null, with
    /// an error logged, when there is neither an audio master nor a game manager.
    static AudioMaster* Instance();

    /// Plays one sound effect: nothing while AudioEnabled is false; otherwise on the instance,
    /// made if need be. The one way in which the game plays a sound effect.
    static void PlayEffect(AudioEffectType et);
    /// Toggles AudioEnabled through SetSoundActivity on the instance.
    static void SwitchSound();
    /// Back to program start: AudioEnabled on and no clips. The end of a run calls it (the
    /// instance itself goes with its scene).
    static void ResetStatics();

    /// Switches all sound on or off: on starts the music (unless paused; effects are not
    /// resumed), off stops the effects still out and the music. Nothing when `x` is the switch.
    void SetSoundActivity(bool x);
    /// Follows the global pause: pauses or resumes the music and the effects still out (only
    /// the flag changes while sound is off).
    void SetPause(bool x) override;

    /// Effect sources handed out, oldest first.
    std::size_t ActiveEffectSourcesCount() const { return _activeEffectSources.Size(); }
    /// The `i`th source handed out (0: the oldest), or null when absent.
    engine::audio::AudioSource* ActiveEffectSource(std::size_t i) const;
    /// Effect sources not handed out.
    std::size_t FreeEffectSourcesCount() const { return _freeEffectSources.Size(); }
    /// The `i`th free source (0: the next to be handed out), or null when absent.
    engine::audio::AudioSource* FreeEffectSource(std::size_t i) const;
    /// The source that plays the music, or null before Prepare.
    engine::audio::AudioSource* MusicPlayer() const { return _musicPlayer.Get(); }
    /// Position in the three-clip penguin cycle.
    int PenguinSoundIndex() const { return _penguinSoundIndex; }

    /// Declares the base's fields, `_effectsVolume`, `_musicVolume`, `_musicPlayer` and
    /// `_penguinSoundIndex`.
    static void Reflect(engine::assets::TypeBuilder<AudioMaster>& type);

protected:
    /// Re-reads the pause flag, stops every effect still out and frees its source.
    void LevelRestart() override;

private:
    /// A first-in first-out queue of at most MAX_EFFECTS_SOURCES_COUNT sources, on a fixed ring
    /// so that moving a source never allocates.
    class SourceQueue {
    public:
        std::size_t Size() const { return _count; }
        bool Empty() const { return _count == 0; }
        /// Appends at the tail; ignored (it cannot happen while the invariant holds) when full.
        void Enqueue(engine::audio::AudioSource* source);
        /// Takes the head (null when empty or when the head's object is gone).
        engine::audio::AudioSource* Dequeue();
        /// The `i`th from the head, or null.
        engine::audio::AudioSource* At(std::size_t i) const;
        void Clear();

    private:
        std::array<engine::core::Ref<engine::audio::AudioSource>, MAX_EFFECTS_SOURCES_COUNT> _items;
        std::size_t _head = 0;
        std::size_t _count = 0;
    };

    /// Makes the sources and the music player and loads the clips; run once by Instance.
    void Prepare();
    /// Plays `et` on the next source.
    void Play(AudioEffectType et);
    /// The next source to hand out: a free one, else the one handed out longest ago.
    engine::audio::AudioSource* TakeSource();
    /// The clip of a Penguins effect: random, or the next of the cycle.
    const engine::audio::AudioClip* NextPenguinClip(const engine::audio::AudioClip* penguins);

    static inline engine::core::Ref<AudioMaster> _current;
    /// The loaded effect clips; a clip whose file cannot be read has no entry.
    static inline std::map<AudioEffectType, const engine::audio::AudioClip*> _clips;

    float _effectsVolume = 1.0f;
    float _musicVolume = 1.0f;
    SourceQueue _activeEffectSources;
    SourceQueue _freeEffectSources;
    engine::core::Ref<engine::audio::AudioSource> _musicPlayer;
    int _penguinSoundIndex = 0;
    const engine::audio::AudioClip* _penguinSound1 = nullptr;
    const engine::audio::AudioClip* _penguinSound2 = nullptr;
};

}  // namespace FloeRunner
