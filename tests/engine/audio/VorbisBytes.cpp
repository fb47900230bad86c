/*
 * Makes small Ogg Vorbis streams in memory for the audio tests, so that no sound files have to be
 * kept. A sine tone goes through the libvorbis encoder in chunks; the packets that come out are
 * packed into Ogg pages and the pages appended to a string. A second function rewrites the sample
 * rate in such a stream, relying on the layout of the first page.
 */
#include "tests/engine/audio/VorbisBytes.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>

#include <ogg/ogg.h>

#include <vorbis/vorbisenc.h>

namespace engine::audio::testing {

namespace {
// Copies the page at once, because its header and body point into the stream's own buffers, which
// the next call on the stream may reuse.
void Append(std::string& out, const ogg_page& page) {
    out.append(reinterpret_cast<const char*>(page.header), std::size_t(page.header_len));
    out.append(reinterpret_cast<const char*>(page.body), std::size_t(page.body_len));
}
}  // namespace

// Every channel gets the same tone. The serial number tells streams apart, so streams to be joined
// into a chain need different ones. Throws if the encoder refuses the channel count and rate.
std::string VorbisBytes(int channels, int sampleRate, int frames, float frequency, float amplitude,
                        int serial) {
    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, channels, sampleRate, 0.4f) != 0) {
        vorbis_info_clear(&info);
        throw std::invalid_argument("libvorbisenc cannot encode this layout");
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block block;
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, serial);

    std::string out;
    ogg_page page;
    ogg_packet header, commentHeader, codeHeader;
    vorbis_analysis_headerout(&dsp, &comment, &header, &commentHeader, &codeHeader);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &commentHeader);
    ogg_stream_packetin(&stream, &codeHeader);
    // Flushing forces out pages that are not full, so the audio starts on a fresh page, as Vorbis
    // in Ogg requires.
    while (ogg_stream_flush(&stream, &page) != 0) {
        Append(out, page);
    }

    // Encodes what was written so far into packets and full pages.
    const auto drain = [&] {
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet) != 0) {
                ogg_stream_packetin(&stream, &packet);
                // Gives out full pages only; the rest waits in the stream for later packets or for
                // the last flush.
                while (ogg_stream_pageout(&stream, &page) != 0) {
                    Append(out, page);
                }
            }
        }
    };
    constexpr int kChunk = 1024;
    for (int written = 0; written < frames; written += kChunk) {
        const int n = std::min(kChunk, frames - written);
        float** buffer = vorbis_analysis_buffer(&dsp, n);
        for (int i = 0; i < n; ++i) {
            // Counts from the start of the stream, not of the chunk, so the tone runs on without a
            // click between chunks.
            const double t = double(written + i) / sampleRate;
            const auto sample = float(amplitude * std::sin(2.0 * std::numbers::pi * frequency * t));
            for (int c = 0; c < channels; ++c) {
                buffer[c][i] = sample;
            }
        }
        vorbis_analysis_wrote(&dsp, n);
        drain();
    }
    // Without this the encoder would hold back the last frames and no page would carry the
    // end-of-stream mark.
    vorbis_analysis_wrote(&dsp, 0);  // the end of the stream
    drain();
    while (ogg_stream_flush(&stream, &page) != 0) {
        Append(out, page);
    }

    // The info goes last because the encoder state refers to it.
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return out;
}

std::string WithSampleRate(std::string ogg, std::uint32_t sampleRate) {
    // The first page holds the 30-byte identification header alone: 27 page header bytes, one
    // lacing value, then type, "vorbis", version (4 bytes), channels (1) and the rate (4).
    constexpr std::size_t kHeaderBytes = 28;
    // Type 1, name 6, version 4 and channels 1 make the 12 bytes ahead of the rate.
    constexpr std::size_t kRateAt = kHeaderBytes + 12;
    // Byte 26 is the number of lacing values and byte 27 the only one, which must give a 30-byte
    // packet.
    if (ogg.size() < kHeaderBytes + 30 || ogg[26] != 1 || ogg[27] != 30) {
        throw std::invalid_argument("not a stream made by VorbisBytes");
    }
    // Lowest byte first: 4000 is 0x0FA0 and is stored as A0 0F 00 00.
    for (std::size_t i = 0; i < 4; ++i) {
        ogg[kRateAt + i] = static_cast<char>(sampleRate >> (8 * i) & 0xFF);
    }
    auto* bytes = reinterpret_cast<unsigned char*>(ogg.data());
    ogg_page page{bytes, long(kHeaderBytes), bytes + kHeaderBytes, 30};
    // The checksum covers the changed bytes. Left as it was, a decoder would report a damaged page
    // and never get to the rate.
    ogg_page_checksum_set(&page);
    return ogg;
}

}  // namespace engine::audio::testing
