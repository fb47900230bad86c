/*
 * Turns the bytes of a WAV or Ogg Vorbis file into interleaved 16-bit samples and keeps one clip
 * per file. Load finds the file, consults its cache, reads the bytes and hands them to Decode,
 * which picks DecodeWav or DecodeOgg. Both decoders report faults by throwing DecodeError; Decode
 * turns that into null and a reason, and Load logs it. The layout must pass CheckLayout before
 * CheckLength or a division by the frame size, since only then are channels and rate known to be
 * positive. Ogg files go through CheckOggPages before vorbisfile sees them.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <stdexcept>
#include <system_error>

#include <ogg/ogg.h>
#define OV_EXCLUDE_STATIC_CALLBACKS
#include <vorbis/vorbisfile.h>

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

// The largest file worth reading: the longest stereo 16-bit WAV at the highest rate, with room
// for other chunks. Anything bigger is refused before it is read into memory.
constexpr std::uintmax_t kMaxFileBytes =
    std::uintmax_t(AudioClip::kMaxSeconds) * AudioClip::kMaxSampleRate * 2 * 2 + (1u << 20);

// Puts the value together byte by byte, lowest first, so neither the machine's byte order nor the
// alignment of `at` matters: 44 AC 00 00 gives 0xAC44, 44100. The caller makes sure that four
// bytes from `at` exist; nothing is checked here.
std::uint32_t ReadU32(std::string_view bytes, std::size_t at) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data() + at);
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
           std::uint32_t(p[3]) << 24;
}

std::uint16_t ReadU16(std::string_view bytes, std::size_t at) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data() + at);
    return std::uint16_t(p[0] | p[1] << 8);
}

// A chunk id from a hostile file goes into a log line: keep it to printable characters.
std::string Printable(std::string_view id) {
    std::string out(id);
    std::replace_if(
        out.begin(), out.end(), [](char c) { return c < 0x20 || c > 0x7E; }, '?');
    return out;
}

// Takes 64-bit values so that a WAV's unsigned 32-bit rate arrives unchanged: 4294967295 is
// refused as too high instead of turning into -1. Once this returns, narrowing the rate to int
// loses nothing.
void CheckLayout(std::int64_t channels, std::int64_t sampleRate) {
    if (channels != 1 && channels != 2) {
        throw DecodeError("unsupported: " + std::to_string(channels) +
                          " channels (only mono and stereo are read)");
    }
    if (sampleRate < AudioClip::kMinSampleRate || sampleRate > AudioClip::kMaxSampleRate) {
        throw DecodeError("bad sample rate " + std::to_string(sampleRate) + " (" +
                          std::to_string(AudioClip::kMinSampleRate) + " to " +
                          std::to_string(AudioClip::kMaxSampleRate) + " Hz are read)");
    }
}

void CheckLength(std::size_t frames, int sampleRate) {
    // Multiplies rather than divides, since a division would round down and let almost a second
    // too much through. At 44100 Hz the limit is 26460000 frames, and one more is refused.
    if (frames > std::size_t(AudioClip::kMaxSeconds) * std::size_t(sampleRate)) {
        throw DecodeError("longer than " + std::to_string(AudioClip::kMaxSeconds) +
                          " s, the most a clip may last");
    }
}

// RIFF WAVE with PCM samples of 8 or 16 bits; chunks other than "fmt " and "data" are skipped.
Decoded DecodeWav(std::string_view bytes) {
    if (bytes.size() < 12 || bytes.substr(0, 4) != "RIFF" || bytes.substr(8, 4) != "WAVE") {
        throw DecodeError("not a RIFF WAVE file");
    }
    Decoded out;
    int bits = 0;
    bool haveFormat = false;
    std::string_view data;
    bool haveData = false;
    // Walks the chunks in whatever order they come and only notes where the data lies; decoding
    // waits until the loop has ended, so the fmt chunk may follow the data. When a chunk is
    // repeated, the last one counts. Fewer than 8 bytes left over cannot hold a chunk header and
    // are ignored.
    for (std::size_t at = 12; at + 8 <= bytes.size();) {
        const std::string_view id = bytes.substr(at, 4);
        const std::size_t size = ReadU32(bytes, at + 4);
        const std::size_t body = at + 8;
        // Compares with what is left instead of adding size to body, a sum that could wrap where
        // size_t has 32 bits. The loop condition keeps body within the file, so the subtraction
        // cannot go below zero.
        if (size > bytes.size() - body) {
            throw DecodeError("truncated: the \"" + Printable(id) + "\" chunk declares " +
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
            const std::uint32_t sampleRate = ReadU32(bytes, body + 4);
            out.channels = ReadU16(bytes, body + 2);
            CheckLayout(out.channels, sampleRate);
            out.sampleRate = static_cast<int>(sampleRate);
            const int blockAlign = ReadU16(bytes, body + 12);
            bits = ReadU16(bytes, body + 14);
            if (bits != 8 && bits != 16) {
                throw DecodeError("unsupported: " + std::to_string(bits) +
                                  "-bit samples (only 8 and 16 bits are read)");
            }
            if (blockAlign != out.channels * bits / 8) {
                throw DecodeError("block alignment " + std::to_string(blockAlign) +
                                  " does not fit " + std::to_string(out.channels) +
                                  " channels of " + std::to_string(bits) + " bits");
            }
            haveFormat = true;
        } else if (id == "data") {
            data = bytes.substr(body, size);
            haveData = true;
        }
        // Chunks start at even offsets, so an odd size is followed by a pad byte: a body of 5
        // bytes moves `at` on by 6. If the file ends without that byte, `at` lands one past the
        // end and the loop stops.
        at = body + size + (size & 1);
    }
    if (!haveFormat) {
        throw DecodeError("no fmt chunk");
    }
    if (!haveData) {
        throw DecodeError("no data chunk");
    }
    const std::size_t sampleBytes = std::size_t(bits / 8);
    const std::size_t frameBytes = std::size_t(out.channels) * sampleBytes;
    if (data.empty() || data.size() % frameBytes != 0) {
        throw DecodeError("the data chunk holds " + std::to_string(data.size()) +
                          " bytes, not a whole, non-zero number of sample frames");
    }
    CheckLength(data.size() / frameBytes, out.sampleRate);
    const auto* p = reinterpret_cast<const unsigned char*>(data.data());
    out.samples.resize(data.size() / sampleBytes);
    for (std::size_t i = 0; i < out.samples.size(); ++i) {
        // Eight-bit samples are unsigned around 128 and are stretched to the 16-bit range: 0
        // becomes -32768, 128 becomes 0 and 255 becomes 32512. Sixteen-bit ones keep their bits
        // and are merely read as signed, 0xFFFF becoming -1.
        out.samples[i] =
            bits == 8 ? std::int16_t((p[i] - 128) * 256) : std::int16_t(ReadU16(data, 2 * i));
    }
    return out;
}

std::string VorbisFault(long code) {
    switch (code) {
        case OV_ENOTVORBIS:
            return "no Vorbis headers";
        case OV_EBADHEADER:
            return "damaged Vorbis headers";
        case OV_EVERSION:
            return "an unknown Vorbis version";
        case OV_EBADLINK:
            return "a damaged link of a chained stream";
        default:
            return "decoder error " + std::to_string(code);
    }
}

// vorbisfile stops quietly where a stream is cut and skips over lost pages, so a damaged file
// would play short: every byte must belong to a whole page (libogg checks each page's
// checksum), each stream's pages must follow on without a gap, and the last page must end its
// stream.
void CheckOggPages(std::string_view bytes) {
    ogg_sync_state sync;
    ogg_sync_init(&sync);
    std::unique_ptr<ogg_sync_state, decltype(&ogg_sync_clear)> guard(&sync, &ogg_sync_clear);
    if (!bytes.empty()) {
        std::memcpy(ogg_sync_buffer(&sync, long(bytes.size())), bytes.data(), bytes.size());
        ogg_sync_wrote(&sync, long(bytes.size()));
    }
    std::size_t at = 0;
    bool ended = false;
    std::map<int, long> nextPage;  // by stream serial number
    ogg_page page;
    for (long n; (n = ogg_sync_pageseek(&sync, &page)) != 0;) {
        if (n < 0) {
            throw DecodeError(at == 0 ? "not an Ogg Vorbis stream (it does not begin with an Ogg "
                                        "page)"
                                      : "damaged: the " + std::to_string(-n) + " bytes from byte " +
                                            std::to_string(at) +
                                            " are not an Ogg page (or fail its checksum)");
        }
        const int serial = ogg_page_serialno(&page);
        const long number = ogg_page_pageno(&page);
        const auto expected = nextPage.find(serial);
        // Only a page that begins a stream may bring a new serial number; any other must carry the
        // number after its predecessor's. After page 4 of a stream, page 6 is refused.
        if (!ogg_page_bos(&page) && (expected == nextPage.end() || expected->second != number)) {
            throw DecodeError("damaged: a page is missing before byte " + std::to_string(at));
        }
        nextPage[serial] = number + 1;
        at += std::size_t(n);
        ended = ogg_page_eos(&page) != 0;
    }
    if (at == 0) {
        throw DecodeError("not an Ogg Vorbis stream (no whole Ogg page)");
    }
    if (at < bytes.size()) {
        throw DecodeError("truncated: the page at byte " + std::to_string(at) + " is cut short");
    }
    if (!ended) {
        throw DecodeError("truncated: the stream stops before its last page");
    }
}

struct MemoryStream {
    std::string_view bytes;
    std::size_t at = 0;
};

// Works like fread: it counts whole items of `size` bytes and returns 0 at the end. With 10 bytes
// left, a request for 5 items of 4 bytes copies 8 bytes and returns 2. The zero test keeps the
// division defined.
std::size_t ReadMemory(void* into, std::size_t size, std::size_t count, void* source) {
    auto& stream = *static_cast<MemoryStream*>(source);
    const std::size_t n = size == 0 ? 0 : std::min(count, (stream.bytes.size() - stream.at) / size);
    if (n > 0) {
        std::memcpy(into, stream.bytes.data() + stream.at, n * size);
        stream.at += n * size;
    }
    return n;
}

Decoded DecodeOgg(std::string_view bytes) {
    CheckOggPages(bytes);
    // The decoder keeps a pointer to this, so it has to outlive `file`; declared earlier, it is
    // destroyed after the guard has run ov_clear.
    MemoryStream stream{bytes};
    // Read front to back without seeking: nothing from the end of the file is trusted.
    const ov_callbacks callbacks{ReadMemory, nullptr, nullptr, nullptr};
    OggVorbis_File file;
    if (const int error = ov_open_callbacks(&stream, &file, nullptr, 0, callbacks); error < 0) {
        throw DecodeError("not an Ogg Vorbis stream (" + VorbisFault(error) + ")");
    }
    std::unique_ptr<OggVorbis_File, decltype(&ov_clear)> guard(&file, &ov_clear);
    const vorbis_info* info = ov_info(&file, -1);
    CheckLayout(info->channels, info->rate);
    Decoded out;
    out.channels = info->channels;
    out.sampleRate = static_cast<int>(info->rate);
    std::int16_t buffer[4096];
    for (;;) {
        int link = 0;
        // Asks for signed 16-bit samples in the machine's own byte order, so the buffer can be
        // used as it is. The result counts bytes, hence n / 2 samples further down.
        const long n = ov_read(&file, reinterpret_cast<char*>(buffer), sizeof buffer,
                               std::endian::native == std::endian::big, 2, 1, &link);
        if (n == 0) {
            break;
        }
        if (n == OV_HOLE) {
            continue;  // vorbisfile says so at each link of a chain; lost pages were caught above
        }
        if (n < 0) {
            throw DecodeError("damaged audio data (" + VorbisFault(n) + ")");
        }
        info = ov_info(&file, -1);
        if (info->channels != out.channels || info->rate != out.sampleRate) {
            throw DecodeError("a chained stream changes from " + std::to_string(out.channels) +
                              " channels at " + std::to_string(out.sampleRate) + " Hz to " +
                              std::to_string(info->channels) + " at " + std::to_string(info->rate) +
                              " Hz");
        }
        out.samples.insert(out.samples.end(), buffer, buffer + n / 2);
        // Checked after each block rather than at the end, so a small file that unpacks into hours
        // of silence is stopped at most one block past the limit.
        CheckLength(out.samples.size() / std::size_t(out.channels), out.sampleRate);
    }
    if (out.samples.empty()) {
        throw DecodeError("no samples");
    }
    return out;
}

}  // namespace

// Checks nothing: FrameCount divides by channels and Length by the sample rate, so neither may be
// zero. Decode passes only values that went through CheckLayout.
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
    // The .ogg is tried only when no .wav is found. Another fault of the .wav is reported as it
    // stands; the two are told apart by how the message begins, so this depends on the wording
    // used by Resources::Find.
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

std::unique_ptr<AudioClip> AudioClip::Decode(std::string name, std::string_view bytes,
                                             Format format, std::string* why) {
    try {
        Decoded d = format == Format::Wav ? DecodeWav(bytes) : DecodeOgg(bytes);
        return std::make_unique<AudioClip>(std::move(name), d.channels, d.sampleRate,
                                           std::move(d.samples));
    } catch (const DecodeError& e) {
        if (why) {
            *why = e.what();
        }
        return nullptr;
    }
}

const AudioClip* AudioClip::Load(std::string_view path) {
    // By file; a file that failed is kept as null so that it is neither decoded nor reported
    // again.
    static std::map<std::filesystem::path, std::unique_ptr<AudioClip>> cache;
    std::string why;
    const std::filesystem::path file = Find(path, &why);
    // A path without a file leaves no entry in the cache, so each call searches and logs again.
    if (file.empty()) {
        core::Log::Error("audio: " + why);
        return nullptr;
    }
    if (auto it = cache.find(file); it != cache.end()) {
        return it->second.get();
    }
    // Makes the entry, still null, before reading, so each way of failing below leaves the file
    // marked as failed. The key is the file, so two paths that lead to the same one share a clip,
    // named after the first.
    std::unique_ptr<AudioClip>& clip = cache[file];
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(file, error);
    std::ifstream in(file, std::ios::binary);
    if (error || !in) {
        why = "cannot be read";
    } else if (size > kMaxFileBytes) {
        why = "too large: " + std::to_string(size) + " bytes";
    } else {
        const std::string bytes{std::istreambuf_iterator<char>(in), {}};
        clip = Decode(std::string(path), bytes,
                      file.extension() == ".wav" ? Format::Wav : Format::Ogg, &why);
    }
    if (!clip) {
        core::Log::Error(file.string() + ": " + why);
    }
    return clip.get();
}

}  // namespace engine::audio
