#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/AssetError.h"
#include "engine/assets/Resources.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/RegisterAudioComponents.h"
#include "engine/core/Log.h"
#include "tests/engine/audio/WavBytes.h"
#include "tests/support/TempDir.h"

namespace engine::audio {
namespace {

using core::LogCapture;
using core::LogLevel;
using testing::WavBytes;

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
    EXPECT_FLOAT_EQ(clip->Length(), 0.5f);
    EXPECT_EQ(clip->Channels(), 2);
    EXPECT_EQ(clip->SampleRate(), 22050);
    EXPECT_EQ(clip->Samples().front(), 16384);
    EXPECT_EQ(AudioClip::Load("Sound/beep"), clip);
}

TEST_F(AudioClipTest, EightBitSamplesBecomeSignedSixteenBit) {
    root.Write("Sound/low.wav", WavBytes(1, 8000, 8, 2000));
    const AudioClip* clip = AudioClip::Load("Sound/low");
    ASSERT_NE(clip, nullptr);
    EXPECT_FLOAT_EQ(clip->Length(), 0.25f);
    EXPECT_EQ(clip->Channels(), 1);
    EXPECT_EQ(clip->Samples()[0], 64 * 256);
    EXPECT_EQ(clip->Samples()[20], -64 * 256);
}

TEST_F(AudioClipTest, MissingSoundIsAnErrorNamingIt) {
    LogCapture log;
    EXPECT_EQ(AudioClip::Load("Sound/none"), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "no sound \"Sound/none\" (.wav or .ogg)"));
}

TEST_F(AudioClipTest, MalformedWavsAreErrorsNamingTheFileAndTheFault) {
    const std::string good = WavBytes(1, 8000, 16, 800);
    std::string notRiff = good;
    notRiff.replace(0, 4, "RIFX");
    std::string noData = good.substr(0, 36);
    struct Case {
        std::string name;
        std::string bytes;
        std::string fault;
    };
    const std::vector<Case> cases = {
        {"notRiff", notRiff, "not a RIFF WAVE file"},
        {"tooShort", "RIFF", "not a RIFF WAVE file"},
        {"truncated", good.substr(0, good.size() - 100), "truncated: the \"data\" chunk"},
        {"float", WavBytes(1, 8000, 32, 100, 3), "unsupported format 3"},
        {"deep", WavBytes(1, 8000, 24, 100), "24-bit samples"},
        {"surround", WavBytes(6, 8000, 16, 100), "6 channels"},
        {"noRate", WavBytes(1, 0, 16, 100), "bad sample rate 0"},
        {"noData", noData, "no data chunk"},
        {"empty", WavBytes(1, 8000, 16, 0), "not a whole, non-zero number of sample frames"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        root.Write("Sound/" + c.name + ".wav", c.bytes);
        LogCapture log;
        EXPECT_EQ(AudioClip::Load("Sound/" + c.name), nullptr);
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

TEST_F(AudioClipTest, TemplateNamingAMissingSoundIsRefusedAtLoad) {
    RegisterAudioComponents();
    root.Write("Beeper.json", R"({"components": [
        {"type": "AudioSource", "clip": {"resource": "Sound/none"}}]})");
    try {
        assets::Resources::LoadTemplate("Beeper");
        FAIL() << "loaded";
    } catch (const assets::AssetError& e) {
        EXPECT_NE(std::string(e.what()).find("/components/0/clip: no sound \"Sound/none\""),
                  std::string::npos)
            << e.what();
    }
}

TEST_F(AudioClipTest, TemplateClipFieldMustBeAResourceOrNull) {
    RegisterAudioComponents();
    root.Write("Beeper.json", R"({"components": [{"type": "AudioSource", "clip": "Sound/x"}]})");
    EXPECT_THROW(assets::Resources::LoadTemplate("Beeper"), assets::AssetError);
}

}  // namespace
}  // namespace engine::audio
