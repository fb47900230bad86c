#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "engine/assets/Resources.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Scene.h"
#include "tests/engine/audio/WavBytes.h"
#include "tests/support/TempDir.h"

namespace engine::audio {
namespace {

// OpenAL's null output plays in real time without a sound card. OpenAL reads its drivers once
// per process, so this runs only when nothing opened OpenAL before it (ctest runs every test in
// a process of its own). The checks are of states that hold at once, not of elapsed time.
TEST(OpenAlDeviceTest, SourceStatesOnOpenAl) {
    setenv("ALSOFT_DRIVERS", "null", 1);
    std::unique_ptr<AudioDevice> device = AudioDevice::Open(false);
    if (device->Silent()) {
        GTEST_SKIP() << "OpenAL was set up earlier in this process";
    }
    floerunner::testing::TempDir root;
    root.Write("Sound/long.wav", testing::WavBytes(1, 8000, 16, 80000));
    assets::Resources::SetRoots(root.Path());
    {
        core::Scene scene;
        AudioSource& source = scene.CreateGameObject("speaker").AddComponent<AudioSource>();
        source.SetClip(AudioClip::Load("Sound/long"));
        source.SetVolume(0.0f);
        source.Play();
        EXPECT_TRUE(source.IsPlaying());
        source.Pause();
        EXPECT_FALSE(source.IsPlaying());
        source.UnPause();
        EXPECT_TRUE(source.IsPlaying());
        source.Stop();
        EXPECT_FALSE(source.IsPlaying());
        EXPECT_EQ(source.Time(), 0.0f);
    }
    assets::Resources::SetRoots("assets");
}

}  // namespace
}  // namespace engine::audio
