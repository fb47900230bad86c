#pragma once

#include "engine/assets/Reflect.h"
#include "engine/audio/AudioClipRef.h"
#include "engine/core/Component.h"

namespace engine::audio {

class AudioClip;
class AudioDevice;

/// Plays a clip on the current AudioDevice. It takes a voice of the device when it wakes (or
/// at the first Play) and frees it when destroyed. With no device open it stays silent and
/// never reports playing. A spatial source is heard from its object's world position: panned,
/// and faded with its distance from the listener (DistanceGain between `minDistance` and
/// `maxDistance`); any other source is heard as recorded wherever it is.
class AudioSource : public core::Component {
public:
    ~AudioSource() override;

    /// Declares `clip`, `volume`, `loop`, `playOnAwake`, `spatial`, `minDistance` and
    /// `maxDistance`.
    static void Reflect(assets::TypeBuilder<AudioSource>& type);

    /// The clip that Play plays; changing it stops the current one.
    void SetClip(const AudioClip* clip);
    /// The clip, loaded from the `clip` field on first use; null when none or unreadable.
    const AudioClip* Clip() const { return _clip.Get(); }
    /// Volume from 0 (silent) to 1 (as recorded); applies at once.
    void SetVolume(float volume);
    float Volume() const { return _volume; }
    /// Whether the clip starts again when it ends; applies at once.
    void SetLoop(bool loop);
    bool Loop() const { return _loop; }

    /// Whether the source is heard from where its object is; applies at once.
    void SetSpatial(bool spatial);
    bool Spatial() const { return _spatial; }
    /// Distances from the listener, in world units, up to which a spatial source is heard at
    /// full volume (`minDistance`) and from which it is silent (`maxDistance`); apply at once.
    void SetDistances(float minDistance, float maxDistance);
    float MinDistance() const { return _minDistance; }
    float MaxDistance() const { return _maxDistance; }
    /// The gain it is heard with now, from 0 to 1: the volume, times DistanceGain for a spatial
    /// source as the listener stood at the last frame's start; 0 with no device.
    float Gain() const;

    /// Whether the source plays its clip when it wakes (templates set it before that).
    void SetPlayOnAwake(bool playOnAwake) { _playOnAwake = playOnAwake; }
    bool PlayOnAwake() const { return _playOnAwake; }

    /// Plays the clip from its start (nothing without a clip or a device).
    void Play();
    /// Stops and goes back to the start.
    void Stop();
    /// Holds playback where it is.
    void Pause();
    /// Goes on from where Pause held it.
    void UnPause();
    /// True while playing and not paused; false once a clip that does not loop has ended.
    bool IsPlaying() const;
    /// The playback position in seconds (0 when stopped).
    float Time() const;

protected:
    /// Loads its clip, takes a voice and, with `playOnAwake` and a clip, plays.
    void Awake() override;
    /// Frees the voice.
    void OnDestroy() override;

private:
    friend class AudioDevice;

    bool Attach();
    void Release();
    /// Hands the volume and the spatial settings to the voice.
    void Refresh();

    AudioClipRef _clip;
    float _volume = 1.0f;
    bool _loop = false;
    bool _playOnAwake = true;
    bool _spatial = false;
    float _minDistance = 1.0f;
    float _maxDistance = 50.0f;
    AudioDevice* _device = nullptr;
    int _voice = -1;
};

}  // namespace engine::audio
