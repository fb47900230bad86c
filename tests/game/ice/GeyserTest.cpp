#include <gtest/gtest.h>

#include <string>

#include "engine/assets/Instantiate.h"
#include "engine/assets/Resources.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "game/audio/AudioMaster.h"
#include "game/flow/GameManager.h"
#include "game/flow/IPausable.h"
#include "game/ice/Geyser.h"
#include "tests/game/crowd/TrackTest.h"
#include "tests/support/GameTest.h"

namespace FloeRunner {
namespace {

using engine::core::GameObject;
using engine::render::ParticleSystem;

constexpr int kFps = 60;

// What a test reads of a geyser of the shipped template.
struct GeyserView {
    GameObject& g;

    nlohmann::json Dump() const {
        return engine::assets::StateDump::Describe(
            g, engine::assets::ComponentRegistry::Global())["components"]["Geyser"];
    }
    std::string Status() const { return Dump()["_status"].get<std::string>(); }
    float Progress() const { return Dump()["_progress"].get<float>(); }
    bool Active() const { return Dump()["_isActive"].get<bool>(); }
    engine::physics::SphereCollider& Trigger() const {
        return *g.GetComponent<engine::physics::SphereCollider>();
    }
    float Radius() const { return Trigger().Radius(); }
    float Circle() const { return ScaleOf("HitZoneCircle"); }
    float Disk() const { return ScaleOf("HitZoneDisk"); }
    ParticleSystem& Column() const { return *g.GetComponentInChildren<ParticleSystem>(); }
    engine::audio::AudioSource& Sound() const {
        return *g.GetComponent<engine::audio::AudioSource>();
    }
    IPausable& Hub() const { return *g.GetComponent<Geyser>(); }

    float ScaleOf(const char* child) const {
        for (const engine::core::Transform* t : g.GetTransform().Children()) {
            if (t->GetGameObject().Name() == child) {
                return t->LocalScale().x;
            }
        }
        ADD_FAILURE() << "no " << child;
        return -1.0f;
    }
};

std::string GeyserJson(const std::string& position, const std::string& fields) {
    return R"({"template": "Prefabs/geyser", "name": "Geyser", "position": )" + position +
           R"(, "components": [{"type": "Geyser")" + fields + "}]}";
}

// Geysers on the real track; time counts from the frame that placed (and started) the geyser.
class GeyserTest : public testing::TrackTest {
protected:
    // Ten units to the side, where the ship never comes.
    GeyserView Aside(const std::string& fields = "") { return Put("[10, 0, 20]", fields); }
    GeyserView Put(const std::string& position, const std::string& fields) {
        GameObject& g = Place(GeyserJson(position, fields));
        _frames = 1;
        return GeyserView{g};
    }
    // Runs frames until `seconds` after the placement.
    void RunTo(float seconds) {
        const int target = static_cast<int>(seconds * kFps + 0.5f);
        Frames(target - _frames);
        _frames = target;
    }
    // Runs until the geyser reaches `status`; false when it never does.
    bool RunUntil(const GeyserView& v, const char* status, int limit = 20 * kFps) {
        const int run = FramesUntil([&] { return v.Status() == status; }, limit);
        _frames += run;
        return v.Status() == status;
    }
    static bool EffectPlaying(const char* clip) {
        const AudioMaster* master = AudioMaster::Current();
        for (std::size_t i = 0; master && i < master->ActiveEffectSourcesCount(); ++i) {
            const auto* source = master->ActiveEffectSource(i);
            if (source && source->Clip() && source->Clip()->Name() == clip) {
                return true;
            }
        }
        return false;
    }

private:
    int _frames = 0;
};

TEST_F(GeyserTest, AFreshGeyserWaitsWithSmallMarkersAndASmallTrigger) {
    const GeyserView v = Aside();
    EXPECT_EQ(v.Status(), "WaitForEmission");
    EXPECT_TRUE(v.Active());
    EXPECT_TRUE(v.Trigger().IsTrigger());
    EXPECT_TRUE(v.Trigger().Enabled());
    EXPECT_FLOAT_EQ(v.Radius(), Geyser::MIN_SIZE);
    EXPECT_FLOAT_EQ(v.Disk(), Geyser::MIN_SIZE);
    EXPECT_FLOAT_EQ(v.Column().Duration(), 5.0f);
    EXPECT_FALSE(v.Column().IsPlaying());
    EXPECT_FALSE(v.Sound().IsPlaying());
}

// With the defaults: the circle grows for 5 s, the disk and trigger for 1 s, the eruption lasts
// 5 s and the closing 1 s; the next circle growth starts at a fifth and takes 4 s. A phase may
// end a frame late (its progress lands on 1 a step after the nominal time), so the samples
// allow a few frames of slack on the ramps.
TEST_F(GeyserTest, TheCycleWithTheDefaults) {
    struct Sample {
        float at;
        const char* status;
        float radius;
        float circle;
        float disk;
        float slack;
    };
    const GeyserView v = Aside();
    for (const Sample s : {Sample{0.5f, "WaitForEmission", 0.1f, 0.39f, 0.1f, 0.02f},
                           Sample{4.9f, "WaitForEmission", 0.1f, 2.94f, 0.1f, 0.02f},
                           Sample{5.5f, "PrepareForEmission", 1.55f, 3.0f, 1.55f, 0.1f},
                           Sample{6.5f, "Emission", 3.0f, 3.0f, 3.0f, 0.0f},
                           Sample{10.9f, "Emission", 3.0f, 3.0f, 3.0f, 0.0f},
                           Sample{11.5f, "Closing", 1.5f, 1.5f, 1.5f, 0.2f},
                           Sample{12.5f, "WaitForEmission", 0.0f, 0.97f, 0.0f, 0.05f},
                           Sample{15.8f, "WaitForEmission", 0.0f, 2.88f, 0.0f, 0.05f},
                           Sample{16.5f, "PrepareForEmission", 1.55f, 3.0f, 1.55f, 0.3f},
                           Sample{17.5f, "Emission", 3.0f, 3.0f, 3.0f, 0.0f}}) {
        SCOPED_TRACE(s.at);
        RunTo(s.at);
        EXPECT_EQ(v.Status(), s.status);
        EXPECT_NEAR(v.Radius(), s.radius, s.slack + 1e-5f);
        EXPECT_NEAR(v.Circle(), s.circle, s.slack + 1e-5f);
        EXPECT_NEAR(v.Disk(), s.disk, s.slack + 1e-5f);
        EXPECT_TRUE(v.Active());
    }
}

TEST_F(GeyserTest, AfterTheClosingTheCircleComesBackAtAFifthOfItsGrowth) {
    const GeyserView v = Aside();
    ASSERT_TRUE(RunUntil(v, "Closing"));
    ASSERT_TRUE(RunUntil(v, "WaitForEmission"));
    EXPECT_EQ(v.Circle(), 0.0f);
    EXPECT_EQ(v.Disk(), 0.0f);
    EXPECT_EQ(v.Radius(), 0.0f);
    Frame();
    EXPECT_NEAR(v.Circle(), 0.68f, 0.015f);
    EXPECT_EQ(v.Disk(), 0.0f);
    EXPECT_EQ(v.Radius(), 0.0f);
}

// The delay is a share of the emission time taken out of the circle's growth.
TEST_F(GeyserTest, TheStartDelayHoldsTheCircleBeforeItsFirstGrowth) {
    struct Case {
        float startDelay;
        float emissionTime;
        float growsAfter;
    };
    for (const Case c : {Case{0.0f, 5.0f, 0.0f}, Case{2.0f, 5.0f, 2.0f}, Case{2.0f, 10.0f, 1.0f}}) {
        SCOPED_TRACE(c.startDelay);
        SCOPED_TRACE(c.emissionTime);
        const GeyserView v = Aside(", \"_startDelay\": " + std::to_string(c.startDelay) +
                                   ", \"_emissionTime\": " + std::to_string(c.emissionTime));
        EXPECT_FLOAT_EQ(v.Column().Duration(), c.emissionTime);
        const int held = FramesUntil([&] { return v.Circle() > Geyser::MIN_SIZE; });
        EXPECT_NEAR(static_cast<float>(held + 1) / kFps, c.growsAfter, 1.5f / kFps);
        EXPECT_EQ(v.Status(), "WaitForEmission");
    }
}

// The ship meets the geyser 12 units ahead in the middle of its first eruption.
TEST_F(GeyserTest, TheShipIsHitOnceAndTheGeyserThenStaysStillUntilARestart) {
    const GeyserView v = Put("[0, 0, 12]", "");
    player->ChangeAnimalsCount(20);
    Tap();
    ASSERT_LT(FramesUntil([&] { return !v.Active(); }, 15 * kFps), 15 * kFps);
    EXPECT_EQ(v.Status(), "Emission");
    EXPECT_EQ(DeckCount(), 15);  // a quarter lost
    EXPECT_FALSE(v.Trigger().Enabled());
    EXPECT_TRUE(EffectPlaying("Sound/geyserHitShip"));

    ASSERT_TRUE(RunUntil(v, "Disabled"));
    EXPECT_FLOAT_EQ(v.Circle(), 3.0f);
    EXPECT_FLOAT_EQ(v.Disk(), 3.0f);
    EXPECT_FALSE(v.Trigger().Enabled());
    Frames(15 * kFps);  // past the time of the next cycle
    EXPECT_EQ(v.Status(), "Disabled");
    EXPECT_FLOAT_EQ(v.Circle(), 3.0f);

    player->TEST_SetTrackPc(0.0f);  // back, to sail over the geyser again
    Frame();
    ASSERT_LT(player->GetTransform().Position().z, 5.0f) << "before its reach";
    Frames(16 * kFps);
    EXPECT_GT(player->GetTransform().Position().z, 14.0f);
    EXPECT_EQ(DeckCount(), 15);
    EXPECT_EQ(v.Status(), "Disabled");

    RestartLevel();
    EXPECT_EQ(v.Status(), "WaitForEmission");
    EXPECT_TRUE(v.Active());
    EXPECT_TRUE(v.Trigger().Enabled());
    EXPECT_FLOAT_EQ(v.Radius(), Geyser::MIN_SIZE);
    EXPECT_FLOAT_EQ(v.Disk(), Geyser::MIN_SIZE);
}

// Closed, the zone has no size: a ship right over the centre is not hit while it waits, and is
// met as soon as the next eruption's zone grows under it.
TEST_F(GeyserTest, AClosedGeyserHitsNothingUntilItsZoneGrowsAgain) {
    const GeyserView v = Aside();
    ASSERT_TRUE(RunUntil(v, "Closing"));
    ASSERT_TRUE(RunUntil(v, "WaitForEmission"));
    ASSERT_EQ(v.Radius(), 0.0f);
    Stranger(v.g.GetTransform().Position()).SetTag("Player");
    ASSERT_TRUE(RunUntil(v, "PrepareForEmission"));
    EXPECT_TRUE(v.Active()) << "hit while the zone had no size";
    Frames(5);
    EXPECT_FALSE(v.Active()) << "not hit once the zone grew under the ship";
}

TEST_F(GeyserTest, AnythingButTheShipLeavesTheGeyserAlone) {
    const GeyserView v = Aside();
    ASSERT_TRUE(RunUntil(v, "Emission"));
    Stranger(v.g.GetTransform().Position());
    Frames(10);
    EXPECT_TRUE(v.Active());
    EXPECT_TRUE(v.Trigger().Enabled());
}

TEST_F(GeyserTest, APauseInAnEruptionFreezesTheTimerAndTheColumn) {
    const GeyserView v = Aside();
    ASSERT_TRUE(RunUntil(v, "Emission"));
    Frames(kFps);
    ASSERT_TRUE(v.Column().IsEmitting());
    v.Hub().SetPause(true);
    const float progress = v.Progress();
    const float cycle = v.Column().CycleTime();
    const int particles = v.Column().ParticleCount();
    Frames(3 * kFps);
    EXPECT_EQ(v.Status(), "Emission");
    EXPECT_EQ(v.Progress(), progress);
    EXPECT_TRUE(v.Column().IsPaused());
    EXPECT_EQ(v.Column().CycleTime(), cycle);
    EXPECT_EQ(v.Column().ParticleCount(), particles);

    v.Hub().SetPause(false);
    EXPECT_TRUE(v.Column().IsEmitting());
    // The eruption's remaining 4 s run on from where they stopped.
    const int rest = FramesUntil([&] { return v.Status() != "Emission"; });
    EXPECT_NEAR(rest, 4 * kFps, 2);
    EXPECT_EQ(v.Status(), "Closing");
}

TEST_F(GeyserTest, APauseOutsideAnEruptionOnlyStopsTheTimer) {
    const GeyserView v = Aside();
    Frames(2 * kFps);
    v.Hub().SetPause(true);
    const float circle = v.Circle();
    Frames(kFps);
    EXPECT_EQ(v.Circle(), circle);
    v.Hub().SetPause(false);
    Frame();
    EXPECT_GT(v.Circle(), circle);
    EXPECT_FALSE(v.Column().IsPlaying());
}

TEST_F(GeyserTest, ARestartInAnEruptionStopsTheColumnAndStartsOverWithTheDelay) {
    const GeyserView v = Aside(R"(, "_startDelay": 2)");
    ASSERT_TRUE(RunUntil(v, "Emission"));
    Frames(kFps);
    ASSERT_TRUE(v.Column().IsEmitting());
    RestartLevel();
    EXPECT_FALSE(v.Column().IsEmitting());
    EXPECT_GT(v.Column().ParticleCount(), 0) << "the particles in the air run out";
    EXPECT_EQ(v.Status(), "WaitForEmission");
    EXPECT_NEAR(v.Progress(), -0.4f, 0.01f);
    EXPECT_FLOAT_EQ(v.Radius(), Geyser::MIN_SIZE);
    EXPECT_TRUE(v.Trigger().Enabled());
    EXPECT_FLOAT_EQ(v.Circle(), Geyser::MIN_SIZE);
    EXPECT_FLOAT_EQ(v.Disk(), Geyser::MIN_SIZE);
    // A full cycle with the delay: the circle grows from 2 s, the eruption from 8 s.
    EXPECT_NEAR(FramesUntil([&] { return v.Status() == "Emission"; }, 10 * kFps), 8 * kFps, 3);
}

// A geyser with a manager whose sound effects play at half volume.
class GeyserSoundTest : public floerunner::testing::GameTest {
protected:
    GeyserSoundTest() : GameTest({.shippedAssets = true}) {
        overlay.Write("Test/Manager.json", R"({"name": "GAME MANAGER", "components": [
            {"type": "GameManager", "_playerSettings": {}, "_cameraSettings": {},
             "_gameSettings": {"_soundEffectsVolume": 0.5}}]})");
        overlay.Write("Test/Level.json",
                      R"({"name": "Level", "components": [{"type": "LevelSettings"}]})");
        Instantiate("Test/Level");
        Instantiate("Test/Manager");
        Frame();
    }
    GameObject& Instantiate(const char* path) {
        return engine::assets::Instantiate(scene, engine::assets::Resources::LoadTemplate(path));
    }
    GeyserView Put(const std::string& position = "[10, 0, 20]") {
        // A path of its own for each: templates are read once.
        const std::string path = "Test/Geyser" + std::to_string(_placed++);
        overlay.Write(path + ".json", GeyserJson(position, ""));
        GameObject& g = Instantiate(path.c_str());
        Frame();
        return GeyserView{g};
    }

    engine::core::LogCapture log;  // keeps the missing interface's errors out of the output

private:
    int _placed = 0;
};

// The eruption sound is the geyser's own source, so it must heed the player's sound switch.
TEST_F(GeyserSoundTest, TheEruptionSoundPlaysAtAThirdOfTheEffectsVolumeOnlyWithSoundOn) {
    for (const bool soundOn : {true, false}) {
        SCOPED_TRACE(soundOn);
        AudioMaster::Instance(scene).SetSoundActivity(soundOn);
        const GeyserView v = Put();
        EXPECT_FLOAT_EQ(v.Sound().Volume(), 0.15f);
        EXPECT_FALSE(v.Sound().Loop());
        EXPECT_FALSE(v.Sound().IsPlaying());
        for (int i = 0; i < 10 * kFps && v.Status() != "Emission"; ++i) {
            Frame();
        }
        ASSERT_EQ(v.Status(), "Emission");
        EXPECT_EQ(v.Sound().IsPlaying(), soundOn);
        EXPECT_TRUE(v.Column().IsEmitting());
    }
}

// Only the geyser's own sound is positional: heard in full beside the camera, not at all far
// down the track.
TEST_F(GeyserSoundTest, TheEruptionIsHeardFromTheGeyserByTheMainCamera) {
    const engine::render::Camera* camera = engine::render::Camera::Main();
    ASSERT_NE(camera, nullptr);
    const glm::vec3 eye = camera->GetTransform().Position();
    const auto at = [&](float dz) {
        return "[" + std::to_string(eye.x) + ", 0, " + std::to_string(eye.z + dz) + "]";
    };
    const GeyserView near = Put(at(3.0f));
    const GeyserView far = Put(at(94.0f));
    for (const GeyserView* v : {&near, &far}) {
        EXPECT_TRUE(v->Sound().Spatial());
        EXPECT_FLOAT_EQ(v->Sound().MinDistance(), 8.0f);
        EXPECT_FLOAT_EQ(v->Sound().MaxDistance(), 40.0f);
    }
    for (int i = 0; i < 10 * kFps && far.Status() != "Emission"; ++i) {
        Frame();
    }
    ASSERT_TRUE(near.Sound().IsPlaying());
    ASSERT_TRUE(far.Sound().IsPlaying());
    EXPECT_EQ(engine::audio::AudioDevice::Current()->ListenerPosition(),
              camera->GetTransform().Position());
    EXPECT_FLOAT_EQ(near.Sound().Gain(), near.Sound().Volume());
    EXPECT_EQ(far.Sound().Gain(), 0.0f);
}

}  // namespace
}  // namespace FloeRunner
