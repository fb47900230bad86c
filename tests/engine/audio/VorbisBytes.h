#pragma once

#include <cstdint>
#include <string>

namespace engine::audio::testing {

/// The bytes of an Ogg Vorbis stream (serial number `serial`) of `frames` sample frames, every
/// channel a sine tone of `frequency` Hz at `amplitude` (0 to 1 of full scale), encoded by
/// libvorbisenc. Streams of different serials put one after the other make a chained file.
std::string VorbisBytes(int channels, int sampleRate, int frames, float frequency = 440.0f,
                        float amplitude = 0.5f, int serial = 1);

/// `ogg` as VorbisBytes made it, with the sample rate of its first header set to `sampleRate`
/// and the page's checksum made good again, so that only the rate is wrong.
std::string WithSampleRate(std::string ogg, std::uint32_t sampleRate);

}  // namespace engine::audio::testing
