#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include <AL/al.h>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/assets/Resources.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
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

        // Positional playing takes every setting OpenAL is given.
        source.SetSpatial(true);
        source.SetDistances(2.0f, 10.0f);
        device->SetListener(glm::vec3(1.0f, 2.0f, 3.0f), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        source.Play();
        EXPECT_TRUE(source.IsPlaying());
        EXPECT_EQ(alGetError(), AL_NO_ERROR);
    }
    assets::Resources::SetRoots("assets");
}

// Root mean square of the left and right channels of a 16-bit stereo WAV as OpenAL's wave
// output writes it (the data chunk runs to the end of the file).
std::pair<double, double> StereoLevels(const std::string& wav) {
    const std::size_t data = wav.find("data");
    if (data == std::string::npos) {
        return {-1.0, -1.0};
    }
    double sums[2] = {0.0, 0.0};
    std::size_t frames = 0;
    for (std::size_t at = data + 8; at + 4 <= wav.size(); at += 4, ++frames) {
        for (int channel = 0; channel < 2; ++channel) {
            std::int16_t sample = 0;
            std::memcpy(&sample, wav.data() + at + 2 * channel, 2);
            sums[channel] += double(sample) * sample;
        }
    }
    const double n = double(frames > 0 ? frames : 1);
    return {std::sqrt(sums[0] / n) / 32768.0, std::sqrt(sums[1] / n) / 32768.0};
}

// OpenAL's wave output writes the mix to a file: a spatial source on the listener's right is
// heard in the right ear only. (OpenAL reads its drivers once per process, as above.)
TEST(OpenAlDeviceTest, SpatialSourceOnTheRightIsHeardOnTheRight) {
    floerunner::testing::TempDir root;
    const std::filesystem::path mix = root.Path() / "mix.wav";
    const std::filesystem::path conf =
        root.Write("alsoft.conf",
                   "[general]\ndrivers=wave\nchannels=stereo\nsample-type=int16\n"
                   "[wave]\nfile=" +
                       mix.string() + "\n");
    setenv("ALSOFT_CONF", conf.c_str(), 1);
    setenv("ALSOFT_DRIVERS", "wave", 1);
    std::unique_ptr<AudioDevice> device = AudioDevice::Open(false);
    if (device->Silent() || !std::filesystem::exists(mix)) {
        GTEST_SKIP() << "OpenAL was set up earlier in this process";
    }
    root.Write("Sound/long.wav", testing::WavBytes(1, 8000, 16, 80000));
    assets::Resources::SetRoots(root.Path());
    {
        core::Scene scene;
        AudioSource& source = scene.CreateGameObject("speaker").AddComponent<AudioSource>();
        source.SetClip(AudioClip::Load("Sound/long"));
        source.SetSpatial(true);
        source.SetDistances(1.0f, 100.0f);
        // The listener at the origin faces +Z, so +X is on its right.
        source.GetTransform().SetPosition(glm::vec3(3.0f, 0.0f, 0.0f));
        device->SetListener(glm::vec3(0.0f), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        source.Play();
        // The output mixes in real time: wait for a fifth of a second of it, at most 5 s.
        const std::uintmax_t enough = 44 + 44100 * 4 / 5;
        for (int i = 0; i < 250 && std::filesystem::file_size(mix) < enough; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        source.Stop();
    }
    device.reset();
    assets::Resources::SetRoots("assets");
    const auto [left, right] = StereoLevels(floerunner::testing::TempDir::Read(mix));
    EXPECT_GT(right, 0.05);
    EXPECT_LT(left, 0.05 * right);
}

}  // namespace
}  // namespace engine::audio
