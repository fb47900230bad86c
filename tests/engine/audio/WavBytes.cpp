/*
 * Assembles a WAV file in a string: a 44-byte header whose sizes are computed up front, then
 * exactly that many bytes of interleaved samples.
 */
#include "tests/engine/audio/WavBytes.h"

#include <cstdint>

namespace engine::audio::testing {

namespace {
void Put(std::string& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        out.push_back(static_cast<char>(value >> (8 * i) & 0xFF));
    }
}
}  // namespace

std::string WavBytes(int channels, int sampleRate, int bits, int frames, int format) {
    const int sampleBytes = bits / 8;
    const auto dataSize = std::uint32_t(frames * channels * sampleBytes);
    std::string out = "RIFF";
    // Counts the 4 + 24 + 8 header bytes that follow this field.
    Put(out, 36 + dataSize, 4);
    out += "WAVEfmt ";
    Put(out, 16, 4);
    Put(out, std::uint32_t(format), 2);
    Put(out, std::uint32_t(channels), 2);
    Put(out, std::uint32_t(sampleRate), 4);
    Put(out, std::uint32_t(sampleRate * channels * sampleBytes), 4);
    Put(out, std::uint32_t(channels * sampleBytes), 2);
    Put(out, std::uint32_t(bits), 2);
    out += "data";
    Put(out, dataSize, 4);
    for (int i = 0; i < frames * channels; ++i) {
        // Frames, not samples, are counted, so all channels agree: 20 frames high, 20 low.
        const bool high = (i / channels / 20) % 2 == 0;
        if (bits == 8) {
            // 8-bit samples are unsigned around 128, hence 64 to either side.
            Put(out, high ? 192 : 64, 1);
        } else {
            // -16384 becomes 0xC000, written as 00 C0.
            Put(out, std::uint32_t(std::uint16_t(high ? 16384 : -16384)), sampleBytes);
        }
    }
    return out;
}

}  // namespace engine::audio::testing
