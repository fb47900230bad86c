/*
 * Plays clips through OpenAL or, without a sound device, only keeps time for them. AddVoice gives
 * an AudioSource a voice number, which the other calls take until RemoveVoice frees it. With
 * OpenAL, state and position come from the voice's OpenAL source; a silent voice has none, so its
 * own state and time count and Advance has to move them on. Refresh carries the owner's volume and
 * position over to the voice, from Play and, for spatial voices, from SetListener.
 */
#include "engine/audio/AudioDevice.h"

#include <cmath>
#include <cstdlib>

#ifndef __EMSCRIPTEN__
#include <dlfcn.h>
#endif

#include <glm/geometric.hpp>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/DistanceGain.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"

namespace engine::audio {

namespace {

AudioDevice* g_current = nullptr;

// The engine's axes are left-handed (+Z forward), OpenAL's right-handed: flipping Z keeps +X on
// the right ear.
glm::vec3 ToOpenAl(const glm::vec3& v) {
    return {v.x, v.y, -v.z};
}

#ifdef __EMSCRIPTEN__
// The browser's OpenAL plays through Web Audio: there is no ALSA to quiet.
class QuietDeviceProbe {
public:
    QuietDeviceProbe() {}
};
#else
using AlsaErrorHandler = void (*)(const char* file, int line, const char* function, int error,
                                  const char* format, ...);
using SetAlsaErrorHandler = int (*)(AlsaErrorHandler handler);

void IgnoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

// Without a sound card, OpenAL's ALSA backend makes ALSA print a dozen lines of its own while it
// probes, and OpenAL adds one more; our single line says it better. ALSA is reached by name, as
// OpenAL reaches it, so the engine does not link against it. ALSOFT_LOGLEVEL is only set when
// the user has not set it, so OpenAL's log can still be asked for.
class QuietDeviceProbe {
public:
    QuietDeviceProbe() : _alsa(dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL)) {
        setenv("ALSOFT_LOGLEVEL", "0", 0);
        if (_alsa) {
            _setHandler =
                reinterpret_cast<SetAlsaErrorHandler>(dlsym(_alsa, "snd_lib_error_set_handler"));
        }
        if (_setHandler) {
            _setHandler(IgnoreAlsaError);
        }
    }
    ~QuietDeviceProbe() {
        // The library must still be loaded for this call, so dlclose comes last.
        if (_setHandler) {
            _setHandler(nullptr);  // ALSA's own printing again, for faults while playing
        }
        if (_alsa) {
            dlclose(_alsa);
        }
    }
    QuietDeviceProbe(const QuietDeviceProbe&) = delete;
    QuietDeviceProbe& operator=(const QuietDeviceProbe&) = delete;

private:
    void* _alsa;
    SetAlsaErrorHandler _setHandler = nullptr;
};
#endif

}  // namespace

std::unique_ptr<AudioDevice> AudioDevice::Open(bool silent) {
    if (!silent) {
        // Lives to the end of the block, so opening the device, creating the context and undoing
        // both are all quiet.
        const QuietDeviceProbe quiet;
        ALCdevice* device = alcOpenDevice(nullptr);
        ALCcontext* context = device ? alcCreateContext(device, nullptr) : nullptr;
        if (context && alcMakeContextCurrent(context)) {
            alDistanceModel(AL_NONE);  // DistanceGain fades the spatial voices
            return std::unique_ptr<AudioDevice>(new AudioDevice(device, context));
        }
        // Reached when one of the steps failed: what exists is undone in reverse, and the caller
        // gets a silent device, never null.
        if (context) {
            alcDestroyContext(context);
        }
        if (device) {
            alcCloseDevice(device);
        }
        core::Log::Info("audio: no sound device, playing silently");
    }
    return std::unique_ptr<AudioDevice>(new AudioDevice(nullptr, nullptr));
}

AudioDevice* AudioDevice::Current() {
    return g_current;
}

AudioDevice::AudioDevice(ALCdevice* alDevice, ALCcontext* alContext)
    : _alDevice(alDevice), _alContext(alContext) {
    g_current = this;
}

AudioDevice::~AudioDevice() {
    for (int i = 0; i < static_cast<int>(_voices.size()); ++i) {
        // The owner forgets its voice first, so that it keeps no pointer to a device that is gone.
        if (AudioSource* owner = _voices[std::size_t(i)].owner) {
            owner->_device = nullptr;
            owner->_voice = -1;
            RemoveVoice(i);
        }
    }
    // Comes after the voices, because OpenAL does not delete a buffer that a source still holds,
    // and before the context goes, which these calls need.
    for (const auto& [clip, buffer] : _buffers) {
        alDeleteBuffers(1, &buffer);
    }
    if (_alContext) {
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(_alContext);
        alcCloseDevice(_alDevice);
    }
    // A device made later may already have taken this place; then it stays.
    if (g_current == this) {
        g_current = nullptr;
    }
}

int AudioDevice::AddVoice(AudioSource& owner) {
    std::size_t slot = 0;
    // Takes the first free slot before growing the list: with slots 0 and 2 in use it returns 1.
    // RemoveVoice empties slots and does not erase them, so the numbers other owners hold stay
    // valid.
    while (slot < _voices.size() && _voices[slot].owner) {
        ++slot;
    }
    if (slot == _voices.size()) {
        _voices.emplace_back();
    }
    Voice& v = _voices[slot];
    v.owner = &owner;
    if (!Silent()) {
        alGenSources(1, &v.source);
    }
    return static_cast<int>(slot);
}

void AudioDevice::RemoveVoice(int voice) {
    Voice& v = _voices[std::size_t(voice)];
    if (v.source) {
        alDeleteSources(1, &v.source);
    }
    v = Voice{};
}

void AudioDevice::Play(int voice, const AudioClip& clip, bool loop) {
    Voice& v = _voices[std::size_t(voice)];
    v.state = State::Playing;
    v.time = 0.0f;
    v.length = clip.Length();
    v.loop = loop;
    // Done before the start, so that the first moment is heard with the right gain and place.
    Refresh(voice);
    if (v.source) {
        // OpenAL refuses a new buffer on a source that is playing or paused, so the rewind comes
        // first.
        alSourceRewind(v.source);
        alSourcei(v.source, AL_BUFFER, static_cast<ALint>(BufferFor(clip)));
        alSourcei(v.source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
        alSourcePlay(v.source);
    }
}

void AudioDevice::Stop(int voice) {
    Voice& v = _voices[std::size_t(voice)];
    v.state = State::Stopped;
    v.time = 0.0f;
    if (v.source) {
        alSourceRewind(v.source);
    }
}

void AudioDevice::Pause(int voice) {
    Voice& v = _voices[std::size_t(voice)];
    if (StateOf(v) != State::Playing) {
        return;
    }
    v.state = State::Paused;
    if (v.source) {
        alSourcePause(v.source);
    }
}

void AudioDevice::Resume(int voice) {
    Voice& v = _voices[std::size_t(voice)];
    // Asks for the present state because alSourcePlay starts a source that is not paused from the
    // beginning, so Resume would replay a finished sound.
    if (StateOf(v) != State::Paused) {
        return;
    }
    v.state = State::Playing;
    if (v.source) {
        alSourcePlay(v.source);
    }
}

// The voice must have an owner, which is read without a test. A spatial voice at volume 0.5 whose
// DistanceGain is 0.4 ends up with a gain of 0.2.
void AudioDevice::Refresh(int voice) {
    Voice& v = _voices[std::size_t(voice)];
    const AudioSource& owner = *v.owner;
    // Non-spatial voices sit on the listener: heard in the middle, never faded.
    glm::vec3 position{0.0f};
    v.gain = owner.Volume();
    if (owner.Spatial()) {
        position = owner.GetTransform().Position();
        v.gain *= DistanceGain(glm::distance(position, _listenerPosition), owner.MinDistance(),
                               owner.MaxDistance());
    }
    if (v.source) {
        const glm::vec3 at = ToOpenAl(position);
        alSourcei(v.source, AL_SOURCE_RELATIVE, owner.Spatial() ? AL_FALSE : AL_TRUE);
        alSource3f(v.source, AL_POSITION, at.x, at.y, at.z);
        alSourcef(v.source, AL_GAIN, v.gain);
    }
}

void AudioDevice::SetListener(const glm::vec3& position, const glm::quat& rotation) {
    // Stored first, as Refresh measures the distance from it. Only spatial voices depend on it, so
    // the others are left alone below.
    _listenerPosition = position;
    if (!Silent()) {
        const glm::vec3 at = ToOpenAl(position);
        const glm::vec3 forward = ToOpenAl(rotation * glm::vec3(0.0f, 0.0f, 1.0f));
        const glm::vec3 up = ToOpenAl(rotation * glm::vec3(0.0f, 1.0f, 0.0f));
        const ALfloat orientation[] = {forward.x, forward.y, forward.z, up.x, up.y, up.z};
        alListener3f(AL_POSITION, at.x, at.y, at.z);
        alListenerfv(AL_ORIENTATION, orientation);
    }
    for (int i = 0; i < static_cast<int>(_voices.size()); ++i) {
        const AudioSource* owner = _voices[std::size_t(i)].owner;
        if (owner && owner->Spatial()) {
            Refresh(i);
        }
    }
}

void AudioDevice::SetLoop(int voice, bool loop) {
    Voice& v = _voices[std::size_t(voice)];
    v.loop = loop;
    if (v.source) {
        alSourcei(v.source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    }
}

bool AudioDevice::IsPlaying(int voice) const {
    return StateOf(_voices[std::size_t(voice)]) == State::Playing;
}

float AudioDevice::Time(int voice) const {
    const Voice& v = _voices[std::size_t(voice)];
    if (!v.source) {
        return v.time;
    }
    float offset = 0.0f;
    if (StateOf(v) != State::Stopped) {
        alGetSourcef(v.source, AL_SEC_OFFSET, &offset);
    }
    return offset;
}

void AudioDevice::Advance(float deltaTime) {
    if (!Silent()) {
        return;
    }
    for (Voice& v : _voices) {
        if (!v.owner || v.state != State::Playing) {
            continue;
        }
        v.time += deltaTime;
        if (v.time < v.length) {
            continue;
        }
        // With a length of 2 s, a time of 1.9 and a step of 0.3, a looping voice goes on at 0.2
        // and another stops at 0. fmod also copes with a step longer than the clip; the length
        // test keeps it from a zero divisor, which would give NaN.
        if (v.loop && v.length > 0.0f) {
            v.time = std::fmod(v.time, v.length);
        } else {
            v.state = State::Stopped;
            v.time = 0.0f;
        }
    }
}

AudioDevice::State AudioDevice::StateOf(const Voice& v) {
    if (!v.source) {
        return v.state;
    }
    // A source that was rewound is in OpenAL's initial state, which counts as Stopped here.
    ALint state = AL_STOPPED;
    alGetSourcei(v.source, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING  ? State::Playing
           : state == AL_PAUSED ? State::Paused
                                : State::Stopped;
}

ALuint AudioDevice::BufferFor(const AudioClip& clip) {
    // One buffer for each clip, shared by its voices and filled on first use. The key is the
    // clip's address, so a clip must stay alive as long as the device uses it; those from
    // AudioClip::Load stay in its cache.
    auto [it, added] = _buffers.try_emplace(&clip, 0);
    if (added) {
        alGenBuffers(1, &it->second);
        const auto& samples = clip.Samples();
        alBufferData(it->second, clip.Channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16,
                     samples.data(), static_cast<ALsizei>(samples.size() * sizeof(samples[0])),
                     clip.SampleRate());
    }
    return it->second;
}

}  // namespace engine::audio
