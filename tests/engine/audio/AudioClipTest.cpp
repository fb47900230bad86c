/*
 * Checks that sounds load from WAV and Ogg Vorbis files with the right layout, length and samples,
 * and that bad input is refused with a precise reason. Most tests write generated bytes under a
 * temporary asset root and load them by a name without extension, reading errors from a captured
 * log. The tests of chained and malformed Ogg streams decode bytes in memory instead and get the
 * reason through a string. The last two load templates, where a bad clip field must throw. Loads
 * are remembered by name, failures included, so names matter within a test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/assets/AssetError.h"
#include "engine/assets/Resources.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/RegisterAudioComponents.h"
#include "engine/core/Log.h"
#include "tests/engine/audio/VorbisBytes.h"
#include "tests/engine/audio/WavBytes.h"
#include "tests/support/TempDir.h"

namespace engine::audio {
namespace {

using core::LogCapture;
using core::LogLevel;
using testing::VorbisBytes;
using testing::WavBytes;

// A fault the decoder must report: the bytes, and a piece of the reason it gives.
struct BadFile {
    // Labels the case in failure output. The WAV test also makes the file name from it, so it must
    // be unique there: a second load of a failed name is not decoded or reported again.
    std::string name;
    std::string bytes;
    // Matched as a substring, so the rest of the message may change without breaking the test.
    std::string fault;
};

// Loudest sample of all channels as a magnitude, 0 for a clip without samples. Working in int
// matters at the bottom of the range: -32768 gives 32768, which does not fit in 16 bits.
int Peak(const AudioClip& clip) {
    int peak = 0;
    for (const std::int16_t s : clip.Samples()) {
        peak = std::max(peak, std::abs(int(s)));
    }
    return peak;
}

// The asset roots are global state, so each test points them at its own directory and TearDown
// puts the usual one back. GoogleTest runs TearDown before it destroys the fixture, so the roots
// stop naming the directory before root goes away.
class AudioClipTest : public ::testing::Test {
protected:
    void SetUp() override { assets::Resources::SetRoots(root.Path()); }
    void TearDown() override { assets::Resources::SetRoots("assets"); }

    floerunner::testing::TempDir root;
};

TEST_F(AudioClipTest, SixteenBitStereoWavLoadsWithItsLengthChannelsAndRate) {
    root.Write("Sound/beep.wav", WavBytes(2, 22050, 16, 11025));
    const AudioClip* clip = AudioClip::Load("Sound/beep");
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->Name(), "Sound/beep");
    // 11025 frames at 22050 Hz. Length counts frames, not samples, or stereo would give 1 s.
    EXPECT_FLOAT_EQ(clip->Length(), 0.5f);
    EXPECT_EQ(clip->Channels(), 2);
    EXPECT_EQ(clip->SampleRate(), 22050);
    EXPECT_EQ(clip->Samples().front(), 16384);
    // The same pointer, not just an equal clip: loading a name again shares the clip already
    // loaded.
    EXPECT_EQ(AudioClip::Load("Sound/beep"), clip);
}

TEST_F(AudioClipTest, EightBitSamplesBecomeSignedSixteenBit) {
    root.Write("Sound/low.wav", WavBytes(1, 8000, 8, 2000));
    const AudioClip* clip = AudioClip::Load("Sound/low");
    ASSERT_NE(clip, nullptr);
    EXPECT_FLOAT_EQ(clip->Length(), 0.25f);
    EXPECT_EQ(clip->Channels(), 1);
    // WAV stores 8-bit samples unsigned around 128, so a byte of 192 becomes (192 - 128) * 256 =
    // 16384 and a byte of 64 becomes -16384.
    EXPECT_EQ(clip->Samples()[0], 64 * 256);
    EXPECT_EQ(clip->Samples()[20], -64 * 256);
}

TEST_F(AudioClipTest, MissingSoundIsAnErrorNamingIt) {
    LogCapture log;
    EXPECT_EQ(AudioClip::Load("Sound/none"), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "no sound \"Sound/none\" (.wav or .ogg)"));
}

// Each case spoils one thing in a valid file, mostly by patching the 44 header bytes: 12 of RIFF
// header, 24 of fmt chunk, 8 of data chunk header, then the samples.
TEST_F(AudioClipTest, MalformedWavsAreErrorsNamingTheFileAndTheFault) {
    const std::string good = WavBytes(1, 8000, 16, 800);
    std::string notRiff = good;
    notRiff.replace(0, 4, "RIFX");
    // The first 36 bytes end just after the fmt chunk, so the file is sound up to there but has no
    // samples.
    std::string noData = good.substr(0, 36);
    std::string oddAlign = good;
    oddAlign[32] = 3;  // the fmt chunk's block alignment
    // Declares 14 bytes of fmt data where 16 are needed. The explicit length 4 keeps the zero
    // bytes, at which a plain C string would end.
    std::string shortFmt = good.substr(0, 16) + std::string("\x0e\0\0\0", 4) + good.substr(20);
    std::string hugeData = good;
    // Little-endian 0xFFFFFFF0 is 4294967280. Added to the data offset of 44 in 32 bits it would
    // wrap to 28 and seem to fit in the file, so this catches a bounds check that overflows.
    hugeData.replace(40, 4, "\xF0\xFF\xFF\xFF");  // the data chunk's size
    // Replaces the chunk's name with a terminal escape sequence and keeps the huge size, so that
    // the error quotes the name. The expected text has a question mark for the escape byte: bytes
    // from a file must not reach the console raw.
    std::string escape = hugeData.substr(0, 36) + "\x1b[2J" + hugeData.substr(40);
    // The truncated case drops 100 of the 1600 sample bytes that its data chunk still declares.
    // The slow case is one below 8000 Hz, a rate that loads in other tests, and the tooLong case
    // is one second over the limit.
    const std::vector<BadFile> cases = {
        {"notRiff", notRiff, "not a RIFF WAVE file"},
        {"tooShort", "RIFF", "not a RIFF WAVE file"},
        {"truncated", good.substr(0, good.size() - 100), "truncated: the \"data\" chunk"},
        {"float", WavBytes(1, 8000, 32, 100, 3), "unsupported format 3"},
        {"deep", WavBytes(1, 8000, 24, 100), "24-bit samples"},
        {"surround", WavBytes(6, 8000, 16, 100), "6 channels"},
        {"noRate", WavBytes(1, 0, 16, 100), "bad sample rate 0"},
        {"noData", noData, "no data chunk"},
        {"empty", WavBytes(1, 8000, 16, 0), "not a whole, non-zero number of sample frames"},
        {"silentChannels", WavBytes(0, 8000, 16, 100), "0 channels"},
        {"oddAlign", oddAlign, "block alignment 3 does not fit 1 channels of 16 bits"},
        {"shortFmt", shortFmt, "the fmt chunk is too short"},
        {"slow", WavBytes(1, 7999, 16, 100), "bad sample rate 7999"},
        {"fast", WavBytes(1, 192001, 16, 100), "bad sample rate 192001"},
        {"hugeData", hugeData, "the \"data\" chunk declares 4294967280 bytes"},
        {"escape", escape, "truncated: the \"?[2J\" chunk"},
        {"tooLong", WavBytes(1, 8000, 8, 601 * 8000), "longer than 600 s"},
    };
    for (const BadFile& c : cases) {
        SCOPED_TRACE(c.name);
        root.Write("Sound/" + c.name + ".wav", c.bytes);
        LogCapture log;
        EXPECT_EQ(AudioClip::Load("Sound/" + c.name), nullptr);
        // Exactly one line per bad file. This is an ASSERT because the checks below index the
        // first line.
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_EQ(log.Lines()[0].level, LogLevel::Error);
        EXPECT_NE(log.Lines()[0].text.find(c.name + ".wav: "), std::string::npos)
            << log.Lines()[0].text;
        EXPECT_NE(log.Lines()[0].text.find(c.fault), std::string::npos) << log.Lines()[0].text;
    }
}

TEST_F(AudioClipTest, GarbageOggIsAnErrorNamingTheFile) {
    root.Write("Sound/noise.ogg", "OggS but not really a stream of pages");
    LogCapture log;
    EXPECT_EQ(AudioClip::Load("Sound/noise"), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "noise.ogg: not an Ogg Vorbis stream"));
}

TEST_F(AudioClipTest, OggToneDecodesWithItsLayoutLengthAndLoudness) {
    struct Tone {
        int channels;
        int sampleRate;
        int frames;
    };
    // Both tones last half a second, at different rates and channel counts, so a mix-up of frames
    // and samples shows up in one of them.
    for (const Tone& t : {Tone{1, 22050, 11025}, Tone{2, 44100, 22050}}) {
        SCOPED_TRACE(t.channels);
        const std::string name = "Sound/tone" + std::to_string(t.channels);
        root.Write(name + ".ogg", VorbisBytes(t.channels, t.sampleRate, t.frames, 440.0f, 0.5f));
        const AudioClip* clip = AudioClip::Load(name);
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip->Name(), name);
        EXPECT_EQ(clip->Channels(), t.channels);
        EXPECT_EQ(clip->SampleRate(), t.sampleRate);
        // Allows 1 percent, about 110 frames of 11025, and below the peak may miss half of full
        // scale by a tenth, since Vorbis is lossy.
        EXPECT_NEAR(double(clip->FrameCount()), t.frames, t.frames * 0.01);
        EXPECT_NEAR(Peak(*clip), 0.5 * 32767, 0.05 * 32767);
        if (t.channels == 2) {
            // Samples are interleaved, so 1000 and 1001 are the left and right of frame 500.
            EXPECT_EQ(clip->Samples()[1000], clip->Samples()[1001]) << "a tone on both sides";
        }
    }
}

TEST_F(AudioClipTest, ChainedOggOfOneLayoutIsOneClip) {
    // Two complete streams back to back form a chained Ogg file. Each link needs its own serial
    // number, hence the 1 and 2, and the lengths add up: 800 + 1200 = 2000 frames.
    const std::string chain =
        VorbisBytes(1, 8000, 800, 440.0f, 0.5f, 1) + VorbisBytes(1, 8000, 1200, 440.0f, 0.5f, 2);
    std::string why;
    const auto clip = AudioClip::Decode("chain", chain, AudioClip::Format::Ogg, &why);
    ASSERT_NE(clip, nullptr) << why;
    EXPECT_NEAR(double(clip->FrameCount()), 2000, 20);
}

TEST_F(AudioClipTest, MalformedOggsAreRefusedWithTheFault) {
    const std::string good = VorbisBytes(1, 8000, 4000);
    const std::size_t lastPage = good.rfind("OggS");
    std::string flipped = good;
    flipped[lastPage - 10] ^= 0x20;  // inside an audio page: its checksum no longer holds
    // Searching from one byte before the last page finds the page ahead of it. Cutting that page
    // out leaves whole pages with valid checksums, so only the jump in page numbers can give the
    // loss away.
    const std::size_t secondAudioPage = good.rfind("OggS", lastPage - 1);
    const std::string lostPage = good.substr(0, secondAudioPage) + good.substr(lastPage);
    // The two cut cases differ: one ends inside a page, the other exactly between pages, where
    // only the absent end-of-stream mark shows that something is gone. In changesLayout both links
    // are valid, but one clip cannot hold two layouts.
    const std::vector<BadFile> cases = {
        {"empty", "", "not an Ogg Vorbis stream"},
        {"garbage", "OggS but not really a stream of pages", "not an Ogg Vorbis stream"},
        {"wav", WavBytes(1, 8000, 16, 800), "not an Ogg Vorbis stream"},
        {"cutInAPage", good.substr(0, good.size() - 10), "truncated: the page at byte"},
        {"cutBeforeTheLastPage", good.substr(0, lastPage), "truncated: the stream stops"},
        {"flipped", flipped, "damaged: the "},
        {"lostPage", lostPage, "damaged: a page is missing before byte"},
        {"surround", VorbisBytes(6, 8000, 800), "6 channels"},
        {"slow", testing::WithSampleRate(good, 4000), "bad sample rate 4000"},
        {"fast", testing::WithSampleRate(good, 384000), "bad sample rate 384000"},
        {"changesLayout", good + VorbisBytes(2, 8000, 800, 440.0f, 0.5f, 2),
         "changes from 1 channels at 8000 Hz to 2 at 8000 Hz"},
        {"tooLong", VorbisBytes(1, 8000, 601 * 8000), "longer than 600 s"},
    };
    for (const BadFile& c : cases) {
        SCOPED_TRACE(c.name);
        std::string why;
        EXPECT_EQ(AudioClip::Decode(c.name, c.bytes, AudioClip::Format::Ogg, &why), nullptr);
        EXPECT_NE(why.find(c.fault), std::string::npos) << why;
    }
}

TEST_F(AudioClipTest, FailedClipIsReportedOnceAndNotDecodedAgain) {
    root.Write("Sound/broken.ogg", VorbisBytes(1, 8000, 800).substr(0, 500));
    LogCapture log;
    EXPECT_EQ(AudioClip::Load("Sound/broken"), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error, "broken.ogg: truncated"), 1);
    // Mended on disk, it stays failed: the file is not read again in this run.
    root.Write("Sound/broken.ogg", VorbisBytes(1, 8000, 800));
    // Empties the log so that the check below sees only what the second load writes.
    log.Clear();
    EXPECT_EQ(AudioClip::Load("Sound/broken"), nullptr);
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(AudioClipTest, FileLargerThanTheLongestClipIsRefusedUnread) {
    // Sparse: its size is all there is to it.
    const std::uintmax_t longestWav =
        std::uintmax_t(AudioClip::kMaxSeconds) * AudioClip::kMaxSampleRate * 2 * 2;
    // The size is that of the longest stereo 16-bit clip at the highest rate, plus 8 MiB, far more
    // than headers need. The file must exist before it can be resized, so an empty one is written
    // first.
    std::filesystem::resize_file(root.Write("Sound/huge.wav", ""), longestWav + (8u << 20));
    LogCapture log;
    EXPECT_EQ(AudioClip::Load("Sound/huge"), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "huge.wav: too large: "));
}

TEST_F(AudioClipTest, TemplateNamingAMissingSoundIsRefusedAtLoad) {
    // The loader must know the AudioSource type before it can read the template's fields.
    RegisterAudioComponents();
    root.Write("Beeper.json", R"({"components": [
        {"type": "AudioSource", "clip": {"resource": "Sound/none"}}]})");
    try {
        assets::Resources::LoadTemplate("Beeper");
        FAIL() << "loaded";
    } catch (const assets::AssetError& e) {
        // The message starts with the path of the field inside the JSON, so an author can find the
        // bad entry; EXPECT_THROW could not check that.
        EXPECT_NE(std::string(e.what()).find("/components/0/clip: no sound \"Sound/none\""),
                  std::string::npos)
            << e.what();
    }
}

TEST_F(AudioClipTest, TemplateClipFieldMustBeAResourceOrNull) {
    RegisterAudioComponents();
    // The clip is a bare string here, not an object with a resource key.
    root.Write("Beeper.json", R"({"components": [{"type": "AudioSource", "clip": "Sound/x"}]})");
    EXPECT_THROW(assets::Resources::LoadTemplate("Beeper"), assets::AssetError);
}

}  // namespace
}  // namespace engine::audio
