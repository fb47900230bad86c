/*
 * Forwards playback to one voice of the current device while keeping the clip, volume, loop and
 * distance settings in the source, so they can be set before a voice exists. Attach takes the
 * voice, from Awake or from Play, and Release gives it back. Calls that need the voice check
 * `_device` first, so without one the setters only store and the queries answer 0 or false.
 */
#include "engine/audio/AudioSource.h"

#include "engine/assets/TypeBuilder.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"

namespace engine::audio {

AudioSource::~AudioSource() {
    // Also covers a source that took its voice through Play but never woke, which gets no
    // OnDestroy.
    Release();
}

void AudioSource::Reflect(assets::TypeBuilder<AudioSource>& type) {
    type.Field("clip", &AudioSource::_clip)
        .Field("volume", &AudioSource::_volume)
        .Field("loop", &AudioSource::_loop)
        .Field("playOnAwake", &AudioSource::_playOnAwake)
        .Field("spatial", &AudioSource::_spatial)
        .Field("minDistance", &AudioSource::_minDistance)
        .Field("maxDistance", &AudioSource::_maxDistance);
}

void AudioSource::SetClip(const AudioClip* clip) {
    // The voice is still on the old clip; the new one is heard only after another Play.
    Stop();
    _clip.Set(clip);
}

void AudioSource::SetVolume(float volume) {
    _volume = volume;
    Refresh();
}

void AudioSource::SetSpatial(bool spatial) {
    _spatial = spatial;
    Refresh();
}

void AudioSource::SetDistances(float minDistance, float maxDistance) {
    _minDistance = minDistance;
    _maxDistance = maxDistance;
    Refresh();
}

float AudioSource::Gain() const {
    return _device ? _device->Gain(_voice) : 0.0f;
}

void AudioSource::SetLoop(bool loop) {
    _loop = loop;
    if (_device) {
        _device->SetLoop(_voice, loop);
    }
}

void AudioSource::Play() {
    const AudioClip* clip = Clip();
    if (clip && Attach()) {
        _device->Play(_voice, *clip, _loop);
    }
}

void AudioSource::Stop() {
    if (_device) {
        _device->Stop(_voice);
    }
}

void AudioSource::Pause() {
    if (_device) {
        _device->Pause(_voice);
    }
}

void AudioSource::UnPause() {
    if (_device) {
        _device->Resume(_voice);
    }
}

bool AudioSource::IsPlaying() const {
    return _device && _device->IsPlaying(_voice);
}

float AudioSource::Time() const {
    return _device ? _device->Time(_voice) : 0.0f;
}

void AudioSource::Awake() {
    // The clip is read now rather than at the first play, which would stall that frame.
    const AudioClip* clip = Clip();
    // Attach comes first so that a source that does not play on waking still takes its voice now.
    if (Attach() && _playOnAwake && clip) {
        Play();
    }
}

void AudioSource::OnDestroy() {
    Release();
}

bool AudioSource::Attach() {
    if (!_device && AudioDevice::Current()) {
        _device = AudioDevice::Current();
        _voice = _device->AddVoice(*this);
        // Hands over volume and spatial settings before anything plays; the loop flag goes with
        // Play.
        Refresh();
    }
    return _device != nullptr;
}

void AudioSource::Refresh() {
    if (_device) {
        _device->Refresh(_voice);
    }
}

void AudioSource::Release() {
    if (_device) {
        _device->RemoveVoice(_voice);
        // Clearing this makes the destructor's Release after OnDestroy do nothing.
        _device = nullptr;
        _voice = -1;
    }
}

}  // namespace engine::audio
