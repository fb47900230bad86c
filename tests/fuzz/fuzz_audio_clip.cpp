// Any bytes, read as a WAV and as an Ogg Vorbis file: the decoder refuses them with a reason or
// gives a clip that holds together. Ogg pages carry checksums that almost every mutation
// breaks, so the mutator makes them good again; otherwise the Vorbis decoder behind the page
// check would hardly ever be reached.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include <ogg/ogg.h>

#include "engine/audio/AudioClip.h"

namespace {

using engine::audio::AudioClip;

void Check(std::string_view bytes, AudioClip::Format format) {
    std::string why;
    const std::unique_ptr<AudioClip> clip = AudioClip::Decode("fuzz", bytes, format, &why);
    if (!clip) {
        if (why.empty()) {
            __builtin_trap();  // refused without saying why
        }
        return;
    }
    const auto channels = std::size_t(clip->Channels());
    const bool holds =
        why.empty() && clip->Name() == "fuzz" && (channels == 1 || channels == 2) &&
        clip->SampleRate() >= AudioClip::kMinSampleRate &&
        clip->SampleRate() <= AudioClip::kMaxSampleRate && !clip->Samples().empty() &&
        clip->Samples().size() % channels == 0 &&
        clip->FrameCount() <= std::size_t(AudioClip::kMaxSeconds) * std::size_t(clip->SampleRate());
    if (!holds) {
        __builtin_trap();
    }
}

// Sets the checksum of every whole page laid out from the start, as far as the layout holds.
void MendOggChecksums(std::uint8_t* data, std::size_t size) {
    constexpr std::size_t kHeader = 27;
    std::size_t at = 0;
    while (at + kHeader <= size && std::memcmp(data + at, "OggS", 4) == 0) {
        const std::size_t header = kHeader + data[at + 26];
        if (at + header > size) {
            return;
        }
        std::size_t body = 0;
        for (std::size_t i = at + kHeader; i < at + header; ++i) {
            body += data[i];
        }
        if (at + header + body > size) {
            return;
        }
        ogg_page page{data + at, long(header), data + at + header, long(body)};
        ogg_page_checksum_set(&page);
        at += header + body;
    }
}

}  // namespace

extern "C" std::size_t LLVMFuzzerMutate(std::uint8_t* data, std::size_t size, std::size_t maxSize);

extern "C" std::size_t LLVMFuzzerCustomMutator(std::uint8_t* data, std::size_t size,
                                               std::size_t maxSize, unsigned int /*seed*/) {
    size = LLVMFuzzerMutate(data, size, maxSize);
    MendOggChecksums(data, size);
    return size;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    Check(bytes, AudioClip::Format::Wav);
    Check(bytes, AudioClip::Format::Ogg);
    return 0;
}
