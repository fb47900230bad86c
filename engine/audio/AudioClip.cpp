#include "engine/audio/AudioClip.h"

#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <stdexcept>

#define STB_VORBIS_HEADER_ONLY
#include <stb/stb_vorbis.h>

#include "engine/assets/Resources.h"
#include "engine/core/Log.h"

namespace engine::audio {

namespace {

/// A fault of a sound file, worded for the log line that names the file.
class DecodeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct Decoded {
    int channels = 0;
    int sampleRate = 0;
    std::vector<std::int16_t> samples;
};

std::uint32_t ReadU32(const std::string& bytes, std::size_t at) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data() + at);
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
           std::uint32_t(p[3]) << 24;
}

std::uint16_t ReadU16(const std::string& bytes, std::size_t at) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data() + at);
    return std::uint16_t(p[0] | p[1] << 8);
}

void CheckLayout(int channels, int sampleRate) {
    if (channels != 1 && channels != 2) {
        throw DecodeError("unsupported: " + std::to_string(channels) +
                          " channels (only mono and stereo are read)");
    }
    if (sampleRate <= 0) {
        throw DecodeError("bad sample rate " + std::to_string(sampleRate));
    }
}

// RIFF WAVE with PCM samples of 8 or 16 bits; chunks other than "fmt " and "data" are skipped.
Decoded DecodeWav(const std::string& bytes) {
    if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0) {
        throw DecodeError("not a RIFF WAVE file");
    }
    Decoded out;
    int bits = 0;
    bool haveFormat = false;
    std::size_t dataAt = 0;
    std::size_t dataSize = 0;
    bool haveData = false;
    for (std::size_t at = 12; at + 8 <= bytes.size();) {
        const std::string id = bytes.substr(at, 4);
        const std::size_t size = ReadU32(bytes, at + 4);
        const std::size_t body = at + 8;
        if (size > bytes.size() - body) {
            throw DecodeError("truncated: the \"" + id + "\" chunk declares " +
                              std::to_string(size) + " bytes but the file holds " +
                              std::to_string(bytes.size() - body));
        }
        if (id == "fmt ") {
            if (size < 16) {
                throw DecodeError("the fmt chunk is too short");
            }
            std::uint16_t format = ReadU16(bytes, body);
            if (format == 0xFFFE && size >= 26) {
                format = ReadU16(bytes, body + 24);  // the extensible form's sub-format
            }
            if (format != 1) {
                throw DecodeError("unsupported format " + std::to_string(format) +
                                  " (only PCM, format 1, is read)");
            }
            out.channels = ReadU16(bytes, body + 2);
            out.sampleRate = static_cast<int>(ReadU32(bytes, body + 4));
            bits = ReadU16(bytes, body + 14);
            CheckLayout(out.channels, out.sampleRate);
            if (bits != 8 && bits != 16) {
                throw DecodeError("unsupported: " + std::to_string(bits) +
                                  "-bit samples (only 8 and 16 bits are read)");
            }
            haveFormat = true;
        } else if (id == "data") {
            dataAt = body;
            dataSize = size;
            haveData = true;
        }
        at = body + size + (size & 1);
    }
    if (!haveFormat) {
        throw DecodeError("no fmt chunk");
    }
    if (!haveData) {
        throw DecodeError("no data chunk");
    }
    const std::size_t frameBytes = std::size_t(out.channels) * std::size_t(bits / 8);
    if (dataSize == 0 || dataSize % frameBytes != 0) {
        throw DecodeError("the data chunk holds " + std::to_string(dataSize) +
                          " bytes, not a whole, non-zero number of sample frames");
    }
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data() + dataAt);
    const std::size_t count = dataSize / std::size_t(bits / 8);
    out.samples.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        out.samples[i] = bits == 8 ? std::int16_t((p[i] - 128) * 256)
                                   : std::int16_t(ReadU16(bytes, dataAt + 2 * i));
    }
    return out;
}

Decoded DecodeOgg(const std::string& bytes) {
    int error = 0;
    std::unique_ptr<stb_vorbis, decltype(&stb_vorbis_close)> vorbis(
        stb_vorbis_open_memory(reinterpret_cast<const unsigned char*>(bytes.data()),
                               static_cast<int>(bytes.size()), &error, nullptr),
        &stb_vorbis_close);
    if (!vorbis) {
        throw DecodeError("not an Ogg Vorbis stream (decoder error " + std::to_string(error) + ")");
    }
    const stb_vorbis_info info = stb_vorbis_get_info(vorbis.get());
    Decoded out;
    out.channels = info.channels;
    out.sampleRate = static_cast<int>(info.sample_rate);
    CheckLayout(out.channels, out.sampleRate);
    short buffer[4096];
    for (;;) {
        const int frames =
            stb_vorbis_get_samples_short_interleaved(vorbis.get(), out.channels, buffer, 4096);
        if (frames <= 0) {
            break;
        }
        out.samples.insert(out.samples.end(), buffer, buffer + frames * out.channels);
    }
    if (out.samples.empty()) {
        throw DecodeError("no samples");
    }
    return out;
}

}  // namespace

AudioClip::AudioClip(std::string name, int channels, int sampleRate,
                     std::vector<std::int16_t> samples)
    : _name(std::move(name)),
      _channels(channels),
      _sampleRate(sampleRate),
      _samples(std::move(samples)) {}

float AudioClip::Length() const {
    return static_cast<float>(double(FrameCount()) / _sampleRate);
}

std::filesystem::path AudioClip::Find(std::string_view path, std::string* why) {
    std::string fault;
    std::filesystem::path file = assets::Resources::Find(path, ".wav", &fault);
    if (file.empty() && fault.starts_with("no resource")) {
        file = assets::Resources::Find(path, ".ogg", &fault);
        if (file.empty() && fault.starts_with("no resource")) {
            fault = "no sound \"" + std::string(path) + "\" (.wav or .ogg)";
        }
    }
    if (file.empty() && why) {
        *why = fault;
    }
    return file;
}

const AudioClip* AudioClip::Load(std::string_view path) {
    static std::map<std::filesystem::path, std::unique_ptr<AudioClip>> cache;
    std::string why;
    const std::filesystem::path file = Find(path, &why);
    if (file.empty()) {
        core::Log::Error("audio: " + why);
        return nullptr;
    }
    if (auto it = cache.find(file); it != cache.end()) {
        return it->second.get();
    }
    try {
        std::ifstream in(file, std::ios::binary);
        if (!in) {
            throw DecodeError("cannot be read");
        }
        const std::string bytes{std::istreambuf_iterator<char>(in), {}};
        Decoded d = file.extension() == ".wav" ? DecodeWav(bytes) : DecodeOgg(bytes);
        auto clip = std::make_unique<AudioClip>(std::string(path), d.channels, d.sampleRate,
                                                std::move(d.samples));
        return cache.emplace(file, std::move(clip)).first->second.get();
    } catch (const DecodeError& e) {
        core::Log::Error(file.string() + ": " + e.what());
        return nullptr;
    }
}

}  // namespace engine::audio
