#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine::audio {

/// A decoded sound: 16-bit samples, interleaved when stereo. Loaded by resource path from a
/// .wav (PCM, 8 or 16 bits, mono or stereo) or an .ogg (Vorbis, mono or stereo) file, decoded
/// once and kept for the rest of the run.
class AudioClip {
public:
    /// How the bytes of a sound file are encoded.
    enum class Format : unsigned char { Wav, Ogg };

    /// The lowest sample rate a clip may have, in frames per second.
    static constexpr int kMinSampleRate = 8000;
    /// The highest sample rate a clip may have, in frames per second.
    static constexpr int kMaxSampleRate = 192000;
    /// The longest a clip may last, in seconds; longer files are refused, not cut.
    static constexpr int kMaxSeconds = 600;

    /// The clip at resource path `path` ("Sound/penguins": Sound/penguins.wav, else .ogg), loaded
    /// once and kept; null, with one error naming the file and the fault, when it cannot be read.
    /// A file that failed stays failed: later calls return null at once and log nothing.
    static const AudioClip* Load(std::string_view path);
    /// The file of the clip at `path` (.wav first, then .ogg); empty, with the reason in `why`,
    /// when there is none.
    static std::filesystem::path Find(std::string_view path, std::string* why = nullptr);
    /// Decodes the whole sound file `bytes` into a clip called `name`; null, with the fault in
    /// `why`, when the bytes are damaged or hold a sound outside the limits above. Logs nothing.
    static std::unique_ptr<AudioClip> Decode(std::string name, std::string_view bytes,
                                             Format format, std::string* why = nullptr);

    /// The resource path it was loaded by.
    const std::string& Name() const { return _name; }
    /// Length in seconds.
    float Length() const;
    /// 1 (mono) or 2 (stereo).
    int Channels() const { return _channels; }
    /// Sample frames per second.
    int SampleRate() const { return _sampleRate; }
    /// Sample frames (one sample per channel each).
    std::size_t FrameCount() const { return _samples.size() / std::size_t(_channels); }
    /// The samples, interleaved when stereo.
    const std::vector<std::int16_t>& Samples() const { return _samples; }

    /// A clip of decoded samples; `samples` holds a whole number of frames.
    AudioClip(std::string name, int channels, int sampleRate, std::vector<std::int16_t> samples);

private:
    std::string _name;
    int _channels;
    int _sampleRate;
    std::vector<std::int16_t> _samples;
};

}  // namespace engine::audio
