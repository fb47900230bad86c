/*
 * Checks how sound sources play, pause, stop, loop, fade with distance and give up their voices.
 * The fixture opens a silent device and steps the frame loop by hand, so playing time moves only
 * when a test runs frames and no sound card is needed. On each frame the audio system asks for the
 * listener's transform and passes it to the device, from which spatial sources take their gain.
 * The last test stands apart: it opens the default device and accepts either real output or the
 * silent fallback.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/assets/Instantiate.h"
#include "engine/assets/Resources.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/DistanceGain.h"
#include "engine/audio/RegisterAudioComponents.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "tests/engine/audio/WavBytes.h"
#include "tests/support/TempDir.h"

namespace engine::audio {
namespace {

using core::LogCapture;
using core::LogLevel;
using testing::WavBytes;

// The half-second clip lasts five such frames. Tests look after four and six, not at five, where
// rounding would decide.
constexpr float kDt = 0.1f;

// Sources on the silent device, moved on by the frame time of 0.1 s frames, heard from where
// `listener` stands.
class AudioSourceTest : public ::testing::Test {
protected:
    // The components are registered before any test loads a template that names them. The clip is
    // 4000 frames at 8000 Hz, which is 0.5 s.
    void SetUp() override {
        RegisterAudioComponents();
        root.Write("Sound/half.wav", WavBytes(1, 8000, 16, 4000));
        assets::Resources::SetRoots(root.Path());
        loop.AddSystem(system);
    }
    void TearDown() override { assets::Resources::SetRoots("assets"); }

    // A source of the half-second clip that does not play on waking.
    AudioSource& Make(bool loops = false) {
        core::GameObject& object = scene.CreateGameObject("speaker");
        // Inactive while the clip and the loop flag are set, so the source becomes active with
        // both in place.
        object.SetActive(false);
        AudioSource& source = object.AddComponent<AudioSource>();
        source.SetClip(AudioClip::Load("Sound/half"));
        source.SetLoop(loops);
        object.SetActive(true);
        // A source plays on waking unless told otherwise, so this takes it back to silence at time
        // 0.
        source.Stop();
        return source;
    }
    // Advances the scene and the audio system by n frames, 0.1 s each.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            loop.RunFrame(kDt);
        }
    }

    floerunner::testing::TempDir root;
    // Members are destroyed in reverse order, so the device outlives the scene and the sources in
    // it. It is opened before SetUp runs, which makes it the current device for every source a
    // test creates.
    std::unique_ptr<AudioDevice> device = AudioDevice::Open(true);
    core::Scene scene;
    core::FrameLoop loop{scene};
    // Where the listener is each frame; null leaves it where it was.
    core::GameObject* listener = nullptr;
    // Reads the listener member on each call rather than once, so a test can set, move or clear
    // the listener between frames.
    AudioSystem system{[this]() -> const core::Transform* {
        return listener ? &listener->GetTransform() : nullptr;
    }};
};

TEST_F(AudioSourceTest, SilentDeviceIsCurrent) {
    // Opening a device also makes it the one that sources find; the fixture keeps ownership.
    EXPECT_EQ(AudioDevice::Current(), device.get());
    EXPECT_TRUE(device->Silent());
}

TEST_F(AudioSourceTest, PauseFreezesTimeAndUnPauseGoesOn) {
    AudioSource& source = Make();
    source.Play();
    EXPECT_TRUE(source.IsPlaying());
    Frames(2);
    EXPECT_NEAR(source.Time(), 0.2f, 1e-5f);
    source.Pause();
    EXPECT_FALSE(source.IsPlaying());
    // Were these three frames counted, the time would reach 0.5 s and the clip would be over.
    Frames(3);
    EXPECT_NEAR(source.Time(), 0.2f, 1e-5f);
    source.UnPause();
    EXPECT_TRUE(source.IsPlaying());
    Frames(1);
    EXPECT_NEAR(source.Time(), 0.3f, 1e-5f);
}

TEST_F(AudioSourceTest, ClipThatDoesNotLoopEndsAfterItsLength) {
    AudioSource& source = Make();
    source.Play();
    Frames(4);
    EXPECT_TRUE(source.IsPlaying());
    Frames(2);
    EXPECT_FALSE(source.IsPlaying());
    // An ended clip goes back to 0 instead of staying at its length.
    EXPECT_EQ(source.Time(), 0.0f);
    // Only a paused source can go on. One that has ended needs Play.
    source.UnPause();
    EXPECT_FALSE(source.IsPlaying());
}

TEST_F(AudioSourceTest, LoopingClipStartsAgain) {
    AudioSource& source = Make(true);
    source.Play();
    Frames(6);
    EXPECT_TRUE(source.IsPlaying());
    // Six frames make 0.6 s, which wraps around the 0.5 s clip to 0.1 s.
    EXPECT_NEAR(source.Time(), 0.1f, 1e-5f);
}

TEST_F(AudioSourceTest, StopGoesBackToTheStartAndPlayStartsOver) {
    AudioSource& source = Make();
    source.Play();
    Frames(2);
    source.Stop();
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_EQ(source.Time(), 0.0f);
    Frames(2);
    EXPECT_EQ(source.Time(), 0.0f);
    // Starts from 0, so one frame later the time is 0.1 s, not the 0.3 s that resuming would give.
    source.Play();
    Frames(1);
    EXPECT_NEAR(source.Time(), 0.1f, 1e-5f);
}

TEST_F(AudioSourceTest, WithoutAClipNothingPlays) {
    // This object is active from the start, so the source also has to wake without a clip.
    AudioSource& source = scene.CreateGameObject("mute").AddComponent<AudioSource>();
    source.Play();
    EXPECT_FALSE(source.IsPlaying());
}

TEST_F(AudioSourceTest, TemplateSourcePlaysOnAwakeUnlessTold) {
    root.Write("Loud.json", R"({"components": [
        {"type": "AudioSource", "clip": {"resource": "Sound/half"}, "loop": true,
         "volume": 0.5, "spatial": true, "minDistance": 3, "maxDistance": 30}]})");
    root.Write("Quiet.json", R"({"components": [
        {"type": "AudioSource", "clip": {"resource": "Sound/half"}, "playOnAwake": false}]})");
    // The two templates differ in playOnAwake: the first leaves it out and plays at once, the
    // second turns it off. The second also leaves out spatial, which shows that sources are flat
    // by default.
    auto& loud = *assets::Instantiate(scene, assets::Resources::LoadTemplate("Loud"))
                      .GetComponent<AudioSource>();
    auto& quiet = *assets::Instantiate(scene, assets::Resources::LoadTemplate("Quiet"))
                       .GetComponent<AudioSource>();
    EXPECT_TRUE(loud.IsPlaying());
    EXPECT_TRUE(loud.Loop());
    EXPECT_FLOAT_EQ(loud.Volume(), 0.5f);
    ASSERT_NE(loud.Clip(), nullptr);
    EXPECT_EQ(loud.Clip()->Name(), "Sound/half");
    EXPECT_TRUE(loud.Spatial());
    EXPECT_FLOAT_EQ(loud.MinDistance(), 3.0f);
    EXPECT_FLOAT_EQ(loud.MaxDistance(), 30.0f);
    EXPECT_FALSE(quiet.IsPlaying());
    EXPECT_FALSE(quiet.Spatial());
    // 0.7 s is longer than the clip, so still playing proves that the template's loop flag took
    // effect.
    Frames(7);
    EXPECT_TRUE(loud.IsPlaying());
}

TEST_F(AudioSourceTest, SpatialSourceFadesWithTheListenersDistanceOthersDoNot) {
    AudioSource& spatial = Make();
    spatial.SetSpatial(true);
    spatial.SetDistances(2.0f, 10.0f);
    spatial.SetVolume(0.5f);
    spatial.GetTransform().SetPosition(glm::vec3(0.0f, 0.0f, 20.0f));
    AudioSource& flat = Make();
    flat.SetVolume(0.5f);
    listener = &scene.CreateGameObject("ears");
    // The expected gain is the volume times the square of the remaining part of the fade. At z =
    // 14 the distance is 6, so the part left is (10 - 6) / (10 - 2) = 0.5 and the gain 0.5 * 0.25
    // = 0.125. At z = 19 and 22 the listener is within the near distance of 2 and hears the full
    // 0.5.
    struct Step {
        float z, gain;
    };
    // The listener walks past the source at z = 20.
    const Step walk[] = {{0.0f, 0.0f},  {14.0f, 0.125f}, {19.0f, 0.5f},
                         {22.0f, 0.5f}, {26.0f, 0.125f}, {40.0f, 0.0f}};
    for (const Step& step : walk) {
        listener->GetTransform().SetPosition(glm::vec3(0.0f, 0.0f, step.z));
        // The new position reaches the device only when the audio system runs, so each step needs
        // a frame.
        Frames(1);
        EXPECT_FLOAT_EQ(spatial.Gain(), step.gain) << step.z;
        EXPECT_FLOAT_EQ(flat.Gain(), 0.5f) << step.z;
    }
}

TEST_F(AudioSourceTest, SpatialSettingsApplyAtOnceAndAMissingListenerStaysPut) {
    listener = &scene.CreateGameObject("ears");
    listener->GetTransform().SetPosition(glm::vec3(0.0f, 0.0f, 5.0f));
    Frames(1);
    // With no listener to ask, the device keeps the last position instead of jumping to the
    // origin.
    listener = nullptr;
    Frames(1);
    EXPECT_EQ(device->ListenerPosition(), glm::vec3(0.0f, 0.0f, 5.0f));

    AudioSource& source = Make();
    source.GetTransform().SetPosition(glm::vec3(0.0f, 0.0f, 35.0f));
    source.SetSpatial(true);
    // No frame has run since the source moved. The distance is 35 - 5 = 30, and the gain is
    // already (20 / 49) squared, about 0.17.
    EXPECT_FLOAT_EQ(source.Gain(), DistanceGain(30.0f, 1.0f, 50.0f));
    // Brings the far distance below 30, so the source is now out of hearing.
    source.SetDistances(1.0f, 20.0f);
    source.Play();  // a far source starts silent, not loud for a frame
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_EQ(source.Gain(), 0.0f);
    source.SetSpatial(false);
    EXPECT_FLOAT_EQ(source.Gain(), 1.0f);
}

TEST_F(AudioSourceTest, BrokenClipIsReportedOnceHoweverOftenItIsPlayed) {
    // Keeps 16 of the 200 sample bytes that the header declares.
    root.Write("Sound/broken.wav", WavBytes(1, 8000, 16, 100).substr(0, 60));
    root.Write("Broken.json", R"({"components": [
        {"type": "AudioSource", "clip": {"resource": "Sound/broken"}, "playOnAwake": false}]})");
    LogCapture log;
    for (int copy = 0; copy < 3; ++copy) {
        // A sound that is there but does not decode still lets the template load and leaves the
        // clip null, whereas a sound that is not there makes the load throw.
        auto& source = *assets::Instantiate(scene, assets::Resources::LoadTemplate("Broken"))
                            .GetComponent<AudioSource>();
        for (int i = 0; i < 5; ++i) {
            source.Play();
            EXPECT_FALSE(source.IsPlaying());
        }
        EXPECT_EQ(source.Clip(), nullptr);
    }
    // One error for three copies and fifteen calls to Play.
    EXPECT_EQ(log.Count(LogLevel::Error, ""), 1);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "broken.wav: truncated"));
}

TEST_F(AudioSourceTest, DestroyedSourceFreesItsVoiceForTheNext) {
    AudioSource& first = Make();
    first.Play();
    scene.Destroy(first.GetGameObject());
    // Lets a frame pass over the destruction. The first reference must not be used from here on.
    Frames(1);
    AudioSource& second = Make();
    // The new source must not seem to play because of what the destroyed one left behind.
    EXPECT_FALSE(second.IsPlaying());
    second.Play();
    EXPECT_TRUE(second.IsPlaying());
}

TEST_F(AudioSourceTest, SourcesGoQuietWhenTheDeviceCloses) {
    AudioSource& source = Make();
    source.Play();
    // Closes the device under a playing source, the reverse of the usual order. The source has to
    // notice that no device is current, both when asked whether it plays and when told to play.
    device.reset();
    EXPECT_EQ(AudioDevice::Current(), nullptr);
    EXPECT_FALSE(source.IsPlaying());
    source.Play();
    EXPECT_FALSE(source.IsPlaying());
}

// Without a sound card, ALSA and OpenAL have their own say on stderr unless kept quiet; the
// console gets our one line. (OpenAL probes once per process; ctest runs each test alone.)
TEST(AudioDeviceTest, DefaultDeviceOrSilentFallbackOpensWithoutErrors) {
    // There is no fixture here, so no silent device is open beside the one under test.
    LogCapture log(true);
    ::testing::internal::CaptureStderr();
    std::unique_ptr<AudioDevice> device = AudioDevice::Open(false);
    // The capture works on the file descriptor, so it also holds what C libraries print. It ends
    // here, before the checks, so that their own failure messages are seen.
    const std::string console = ::testing::internal::GetCapturedStderr();
    ASSERT_NE(device, nullptr);
    // Either result passes, depending on the machine, but a working device must print nothing at
    // all.
    EXPECT_EQ(console, device->Silent() ? "audio: no sound device, playing silently\n" : "");
    EXPECT_EQ(log.Count(LogLevel::Error, ""), 0);
    EXPECT_EQ(log.Count(LogLevel::Warning, ""), 0);
    if (device->Silent()) {
        EXPECT_TRUE(log.Contains(LogLevel::Info, "audio: no sound device, playing silently"));
    }
}

}  // namespace
}  // namespace engine::audio
