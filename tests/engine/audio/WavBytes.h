#pragma once

#include <string>

namespace engine::audio::testing {

/// The bytes of a RIFF WAVE file of `frames` sample frames holding a square wave of half the
/// full scale (`bits` 8 or 16; other values are written as given, for files that must fail).
std::string WavBytes(int channels, int sampleRate, int bits, int frames, int format = 1);

}  // namespace engine::audio::testing
