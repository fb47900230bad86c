#pragma once

#include <map>
#include <memory>
#include <vector>

#include <AL/al.h>
#include <AL/alc.h>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace engine::audio {

class AudioClip;
class AudioSource;

/// The sound output: an OpenAL device and context, or a silent device. The silent device is
/// used when asked for (headless runs) and when no sound device can be opened; it plays no
/// sound but keeps every voice's state and position, advanced by frame time (Advance, called by
/// AudioSystem at the start of each frame). One device is current at a time; close it after
/// the scene whose sources use it.
///
/// Sounds are heard by one listener (AudioSystem places it each frame). The device works out the
/// gain of every voice itself, DistanceGain included, on both devices alike; OpenAL only pans
/// the spatial voices, its own distance model being off.
class AudioDevice {
public:
    /// Opens the default OpenAL device, or the silent device when `silent` is true or the
    /// default cannot be opened, and makes it current.
    static std::unique_ptr<AudioDevice> Open(bool silent);
    /// The open device, or null.
    static AudioDevice* Current();
    /// Stops and frees every voice (their sources then play nothing) and the clip buffers.
    ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    /// True when nothing is heard and voices are simulated by frame time.
    bool Silent() const { return _alDevice == nullptr; }

    /// A new stopped voice for `owner`; its number for the calls below.
    int AddVoice(AudioSource& owner);
    /// Stops and frees a voice.
    void RemoveVoice(int voice);
    /// Plays `clip` from its start.
    void Play(int voice, const AudioClip& clip, bool loop);
    /// Stops and goes back to the start.
    void Stop(int voice);
    /// Holds a playing voice where it is.
    void Pause(int voice);
    /// Goes on with a paused voice.
    void Resume(int voice);
    /// Takes the owner's volume and spatial settings, and for a spatial voice its position.
    void Refresh(int voice);
    /// The gain a voice is heard with, from 0 to 1 (see AudioSource::Gain).
    float Gain(int voice) const { return _voices[std::size_t(voice)].gain; }
    /// Puts the listener at world `position`, facing along `rotation`'s forward (+Z) with its
    /// up (+Y) as up, and refreshes every spatial voice.
    void SetListener(const glm::vec3& position, const glm::quat& rotation);
    /// The listener's world position.
    const glm::vec3& ListenerPosition() const { return _listenerPosition; }
    /// Whether the clip starts again when it ends.
    void SetLoop(int voice, bool loop);
    /// Playing and not paused.
    bool IsPlaying(int voice) const;
    /// The playback position in seconds (0 when stopped).
    float Time(int voice) const;

    /// On the silent device, moves playing voices on by `deltaTime` seconds; a voice that does
    /// not loop stops at the end of its clip. Does nothing on OpenAL, which plays on its own.
    void Advance(float deltaTime);

private:
    enum class State : unsigned char { Stopped, Playing, Paused };
    struct Voice {
        AudioSource* owner = nullptr;
        ALuint source = 0;
        State state = State::Stopped;
        float time = 0.0f;
        float length = 0.0f;
        float gain = 0.0f;
        bool loop = false;
    };

    AudioDevice(ALCdevice* alDevice, ALCcontext* alContext);
    /// The state OpenAL reports for a voice with a source, else the simulated one.
    static State StateOf(const Voice& v);
    ALuint BufferFor(const AudioClip& clip);

    ALCdevice* _alDevice;
    ALCcontext* _alContext;
    std::vector<Voice> _voices;
    std::map<const AudioClip*, ALuint> _buffers;
    glm::vec3 _listenerPosition{0.0f};
};

}  // namespace engine::audio
