/*
 * Exercises the audio master's pool of five effect sources and its looping music player by playing
 * effects and reading back clips, volumes and play states. A test normally gets the master through
 * the fixture, which also runs one frame, then plays effects through the static call and finds the
 * newest one at the end of the active list. Penguin sounds draw from the global random generator,
 * so their tests seed it just before playing. Further tests measure the samples of the clips
 * themselves for length, loudness, clipping and a smooth loop.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/Instantiate.h"
#include "engine/assets/Resources.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/audio/AudioMaster.h"
#include "game/flow/GameManager.h"
#include "tests/support/GameTest.h"
#include "tests/support/TempDir.h"

namespace FloeRunner {
namespace {

using engine::audio::AudioSource;
using engine::core::LogCapture;
using engine::core::LogLevel;

// The audio master on the silent device with the repo's clips, in a scene stepped by 0.1 s
// frames.
class AudioMasterTest : public floerunner::testing::GameTest {
protected:
    AudioMasterTest() : GameTest({.frameTime = 0.1f, .shippedAssets = true}) {}

    // Each call steps the scene by 0.1 s, so a test calls it once, before it plays or times
    // anything.
    AudioMaster& Master() {
        AudioMaster& master = AudioMaster::Instance(scene);
        Frame();  // starts the master (and the game manager it brought along)
        return master;
    }
    static std::string ClipOf(const AudioSource* source) {
        return source && source->Clip() ? source->Clip()->Name() : "<none>";
    }

    LogCapture log;
};

TEST_F(AudioMasterTest, InstanceMakesFiveEffectSourcesAndLoopingMusic) {
    AudioMaster& master = Master();
    EXPECT_EQ(AudioMaster::Current(), &master);
    EXPECT_EQ(&AudioMaster::Instance(scene), &master);
    EXPECT_EQ(master.GetGameObject().Name(), "AudioMaster");
    const auto& children = master.GetTransform().Children();
    // These children are the effect sources alone. The music player sits on the master's own
    // object, as the field dump in the last test shows by its reference to "AudioMaster".
    ASSERT_EQ(children.size(), 5u);
    for (const auto* child : children) {
        EXPECT_EQ(child->GetGameObject().Name(), "effectAudioSource");
    }
    EXPECT_EQ(master.FreeEffectSourcesCount(), 5u);
    EXPECT_EQ(master.ActiveEffectSourcesCount(), 0u);
    ASSERT_NE(master.MusicPlayer(), nullptr);
    EXPECT_EQ(ClipOf(master.MusicPlayer()), "Sound/maintheme");
    EXPECT_TRUE(master.MusicPlayer()->Loop());
    EXPECT_TRUE(master.MusicPlayer()->IsPlaying());
}

TEST_F(AudioMasterTest, VolumesComeFromTheGameManagersSettings) {
    overlay.Write("Manager.json", R"({"name": "GM", "components": [{"type": "GameManager",
        "_gameSettings": {"_soundEffectsVolume": 0.25, "_backgroundMusicVolume": 0.5}}]})");
    // The manager with these volumes has to be in the scene before the master is made, because the
    // master brings a game manager along itself. The two volumes differ, so a swap of effects and
    // music would show.
    engine::assets::Instantiate(scene, engine::assets::Resources::LoadTemplate("Manager"));
    AudioMaster& master = Master();
    for (std::size_t i = 0; i < master.FreeEffectSourcesCount(); ++i) {
        EXPECT_FLOAT_EQ(master.FreeEffectSource(i)->Volume(), 0.25f) << i;
    }
    EXPECT_FLOAT_EQ(master.MusicPlayer()->Volume(), 0.5f);
}

TEST_F(AudioMasterTest, SixthEffectTakesTheFirstSource) {
    AudioMaster& master = Master();
    AudioMaster::PlayEffect(AudioEffectType::Victory);
    // Taken while it is the only active source, so index 0 is sure to be the one playing Victory.
    // Its clip differs from the four that follow, which lets the checks below tell the sources
    // apart.
    AudioSource* first = master.ActiveEffectSource(0);
    for (int i = 0; i < 4; ++i) {
        AudioMaster::PlayEffect(AudioEffectType::Ding);
    }
    // Moves the playback time off zero; without this frame the later check for a time of 0 could
    // not show that the source was started afresh.
    Frame();
    ASSERT_TRUE(first->IsPlaying());
    EXPECT_GT(first->Time(), 0.0f);
    EXPECT_EQ(master.FreeEffectSourcesCount(), 0u);

    // The active list goes from Victory, Ding, Ding, Ding, Ding to Ding, Ding, Ding, Ding,
    // ShipHit: the oldest source is taken from the front, given the new clip and put at the back.
    AudioMaster::PlayEffect(AudioEffectType::ShipHit);
    EXPECT_EQ(master.ActiveEffectSourcesCount(), 5u);
    EXPECT_EQ(master.ActiveEffectSource(4), first);
    EXPECT_EQ(ClipOf(first), "Sound/shipHit");
    EXPECT_EQ(first->Time(), 0.0f);
    EXPECT_EQ(ClipOf(master.ActiveEffectSource(0)), "Sound/ding");
}

TEST_F(AudioMasterTest, SoundOffPlaysAndCreatesNothing) {
    // The flag is static, so it can be cleared while no master exists. Playing must check it
    // before asking for the instance, or the call would leave a master in the scene.
    AudioMaster::AudioEnabled = false;
    AudioMaster::PlayEffect(AudioEffectType::Ding);
    EXPECT_EQ(AudioMaster::Current(), nullptr);
    EXPECT_EQ(scene.Find("AudioMaster"), nullptr);
    EXPECT_TRUE(scene.Objects().empty());
}

TEST_F(AudioMasterTest, SwitchingSoundOnAgainStartsOnlyTheMusic) {
    AudioMaster& master = Master();
    AudioMaster::PlayEffect(AudioEffectType::Ding);
    AudioSource* effect = master.ActiveEffectSource(0);
    master.SetSoundActivity(false);
    EXPECT_FALSE(master.MusicPlayer()->IsPlaying());
    EXPECT_FALSE(effect->IsPlaying());
    // Stopping the sound does not by itself give the source back: it stays in the active list
    // although it is silent.
    EXPECT_EQ(master.ActiveEffectSourcesCount(), 1u);

    master.SetSoundActivity(true);
    EXPECT_TRUE(AudioMaster::AudioEnabled);
    EXPECT_TRUE(master.MusicPlayer()->IsPlaying());
    // Unlike the end of a pause, switching the sound on does not resume an effect that was cut
    // off.
    EXPECT_FALSE(effect->IsPlaying());
}

TEST_F(AudioMasterTest, PauseHoldsMusicAndEffectsAndSoundOnWhilePausedWaits) {
    AudioMaster& master = Master();
    AudioMaster::PlayEffect(AudioEffectType::Victory);
    AudioSource* effect = master.ActiveEffectSource(0);
    master.SetPause(true);
    EXPECT_FALSE(master.MusicPlayer()->IsPlaying());
    EXPECT_FALSE(effect->IsPlaying());
    master.SetPause(false);
    EXPECT_TRUE(master.MusicPlayer()->IsPlaying());
    EXPECT_TRUE(effect->IsPlaying());

    // The order matters here: sound goes off, the pause begins, then sound comes on. The music
    // must not start at the third step and has to be started by the end of the pause.
    master.SetSoundActivity(false);
    master.SetPause(true);
    master.SetSoundActivity(true);
    EXPECT_FALSE(master.MusicPlayer()->IsPlaying());
    master.SetPause(false);
    EXPECT_TRUE(master.MusicPlayer()->IsPlaying());
}

TEST_F(AudioMasterTest, RestartStopsEffectsAndFreesEverySourceInQueueOrder) {
    AudioMaster& master = Master();
    for (int i = 0; i < 3; ++i) {
        AudioMaster::PlayEffect(AudioEffectType::Victory);
    }
    std::vector<AudioSource*> used{master.ActiveEffectSource(0), master.ActiveEffectSource(1),
                                   master.ActiveEffectSource(2)};
    // With three of five sources in use, two are left in the free list, and they stay ahead of the
    // ones that come back. For sources 0 to 4 the free order after the restart is 3, 4, 0, 1, 2.
    std::vector<AudioSource*> unused{master.FreeEffectSource(0), master.FreeEffectSource(1)};
    Frame();

    master.Restart();
    EXPECT_EQ(master.ActiveEffectSourcesCount(), 0u);
    ASSERT_EQ(master.FreeEffectSourcesCount(), 5u);
    const std::vector<AudioSource*> expected{unused[0], unused[1], used[0], used[1], used[2]};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(master.FreeEffectSource(i), expected[i]) << i;
        EXPECT_FALSE(expected[i]->IsPlaying()) << i;
    }
    EXPECT_TRUE(master.MusicPlayer()->IsPlaying());
}

// A seed whose first `n` draws are all at most 0.3.
std::uint32_t SeedWithLowDraws(int n) {
    // Tries seeds upwards from 1 until one fits. The search has no upper limit and uses up draws
    // of the global generator, so a caller must seed again with the result before playing. With
    // draws spread evenly over 0 to 1, four low ones have the chance 0.3^4 = 0.0081, or about one
    // seed in 123.
    for (std::uint32_t seed = 1;; ++seed) {
        engine::core::Random::Seed(seed);
        int low = 0;
        while (low < n && engine::core::Random::Value() <= 0.3f) {
            ++low;
        }
        if (low == n) {
            return seed;
        }
    }
}

TEST_F(AudioMasterTest, LowDrawsContinueThePenguinCycleFromPenguins) {
    AudioMaster& master = Master();
    engine::core::Random::Seed(SeedWithLowDraws(4));
    for (int i = 0; i < 4; ++i) {
        AudioMaster::PlayEffect(AudioEffectType::Penguins);
    }
    EXPECT_EQ(ClipOf(master.ActiveEffectSource(0)), "Sound/penguins");
    EXPECT_EQ(ClipOf(master.ActiveEffectSource(1)), "Sound/penguinSound1");
    EXPECT_EQ(ClipOf(master.ActiveEffectSource(2)), "Sound/penguinSound2");
    EXPECT_EQ(ClipOf(master.ActiveEffectSource(3)), "Sound/penguins");
    // The index is kept unwrapped: four plays leave it at 4, and the clip is chosen by its
    // remainder modulo 3, so the fourth play is clip 0 again.
    EXPECT_EQ(master.PenguinSoundIndex(), 4);
}

TEST_F(AudioMasterTest, HighDrawsPickAPenguinClipAtRandomAndTheCycleGoesOnFromIt) {
    AudioMaster& master = Master();
    const char* names[] = {"Sound/penguins", "Sound/penguinSound1", "Sound/penguinSound2"};
    // Replays the draws of a seeded run to know the clips it must choose.
    engine::core::Random::Seed(42);
    std::vector<std::string> expected;
    int index = 0;
    int randomPicks = 0;
    for (int i = 0; i < 5; ++i) {
        // Must draw in the same order as the master does: one value for each play, and a second
        // draw only if that value is above 0.3. One draw more or less would shift all later picks.
        int pick = index;
        if (engine::core::Random::Value() > 0.3f) {
            pick = engine::core::Random::Range(0, 3);
            ++randomPicks;
        }
        // The cycle goes on from the clip just picked, even a random one. After pick 2 the index
        // is 3, and a low draw next plays 3 % 3 = 0, "Sound/penguins".
        index = pick + 1;
        expected.push_back(names[pick % 3]);
    }
    // With no random pick in the run, the test would only repeat the check of the plain cycle.
    ASSERT_GT(randomPicks, 0);
    engine::core::Random::Seed(42);
    // Five plays just fill the pool, so no source is taken twice and active source i still holds
    // the clip of play i.
    for (int i = 0; i < 5; ++i) {
        AudioMaster::PlayEffect(AudioEffectType::Penguins);
    }
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(ClipOf(master.ActiveEffectSource(i)), expected[i]) << i;
    }
    EXPECT_EQ(master.PenguinSoundIndex(), index);
}

// Root mean square of a clip's samples, as a share of full scale.
double Rms(const engine::audio::AudioClip& clip) {
    double sum = 0.0;
    for (const std::int16_t s : clip.Samples()) {
        sum += double(s) * s;
    }
    // Samples that are all +16384 or -16384 give 0.5. The clip must have samples, since an empty
    // one would divide zero by zero.
    return std::sqrt(sum / double(clip.Samples().size())) / 32768.0;
}

TEST_F(AudioMasterTest, EveryClipLoadsAndIsShortLoudAndUnclipped) {
    AudioMaster& master = Master();
    // Each effect as the master plays it, by the effect's name (the penguin calls by clip).
    std::map<std::string, const engine::audio::AudioClip*> effects;
    // The effect just played is the last active source. Its clip is noted at once, because there
    // are more effects than sources and later plays take the sources again.
    const auto play = [&](AudioEffectType et) {
        AudioMaster::PlayEffect(et);
        const AudioSource* source =
            master.ActiveEffectSource(master.ActiveEffectSourcesCount() - 1);
        const engine::audio::AudioClip* clip = source ? source->Clip() : nullptr;
        const bool penguin = et == AudioEffectType::Penguins && clip;
        effects[penguin ? clip->Name() : AudioEffectTypeName(et)] = clip;
    };
    // Relies on the effect values running without gaps from 0 to MultiplierSound; an effect placed
    // after that one would not be visited.
    for (int et = 0; et <= static_cast<int>(AudioEffectType::MultiplierSound); ++et) {
        if (static_cast<AudioEffectType>(et) != AudioEffectType::Penguins) {
            play(static_cast<AudioEffectType>(et));
        }
    }
    engine::core::Random::Seed(SeedWithLowDraws(3));
    for (int i = 0; i < 3; ++i) {
        play(AudioEffectType::Penguins);
    }
    // Nine effects under their own names and three penguin clips. A penguin clip that came up
    // twice would share a key and make the count fall short.
    ASSERT_EQ(effects.size(), 12u);

    const engine::audio::AudioClip* music = master.MusicPlayer()->Clip();
    ASSERT_NE(music, nullptr);
    EXPECT_GE(music->Length(), 30.0f);
    const double musicRms = Rms(*music);
    for (auto it = effects.begin(); it != effects.end(); ++it) {
        const auto& [name, clip] = *it;
        ASSERT_NE(clip, nullptr) << name;
        const bool jingle = name == "Victory" || name == "Fail";
        EXPECT_LE(clip->Length(), jingle ? 3.0f : 1.5f) << name;
        // Every effect sits at least 6 dB over the music.
        EXPECT_GE(Rms(*clip), 2.0 * musicRms) << name;
        // Compares each pair once, against the entries already passed, whose clips are known not
        // to be null.
        for (auto other = effects.begin(); other != it; ++other) {
            EXPECT_NE(clip->Samples(), other->second->Samples())
                << name << " sounds like " << other->first;
        }
    }
    // Added only now, so that the length, loudness and likeness checks above skip the music while
    // the clipping check below includes it.
    effects["music"] = music;
    for (const auto& [name, clip] : effects) {
        for (const std::int16_t s : clip->Samples()) {
            // Widened to int first, as -32768 has no positive 16-bit counterpart. Both ends of the
            // range count as clipped.
            ASSERT_LT(std::abs(int(s)), 32767) << name << " clips";
        }
    }
}

// A loop that does not end where it starts clicks at every turn: across the seam, each sample
// follows from the two before it no worse than samples usually do (the second difference).
TEST_F(AudioMasterTest, TheMusicLoopsWithoutAClick) {
    const engine::audio::AudioClip* music = Master().MusicPlayer()->Clip();
    ASSERT_NE(music, nullptr);
    const auto& s = music->Samples();
    ASSERT_GT(s.size(), 2u);
    // Zero on a straight line: 10, 20, 30 gives 0, while 10, 20, 5 gives |5 - 40 + 10| = 25.
    const auto bend = [](int before, int at, int after) {
        return std::abs(after - 2 * at + before);
    };
    double bends = 0.0;
    for (std::size_t i = 2; i < s.size(); ++i) {
        bends += bend(s[i - 2], s[i - 1], s[i]);
    }
    const double usual = bends / double(s.size() - 2);
    const std::size_t last = s.size() - 1;
    // Two triples of neighbouring samples cross the seam: one with a single sample after it and
    // one with two. Both are held to the clip's average bend.
    EXPECT_LE(bend(s[last - 1], s[last], s[0]), usual);
    EXPECT_LE(bend(s[last], s[0], s[1]), usual);
}

TEST_F(AudioMasterTest, MusicAndEffectsSoundTheSameWhereverTheListenerIs) {
    AudioMaster& master = Master();
    AudioMaster::PlayEffect(AudioEffectType::Ding);
    // Far away and unrotated (glm takes w first), so a source that faded with distance would have
    // a gain below its volume.
    engine::audio::AudioDevice::Current()->SetListener(glm::vec3(0.0f, 0.0f, 500.0f),
                                                       glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    std::vector<const AudioSource*> sources{master.MusicPlayer(), master.ActiveEffectSource(0)};
    for (std::size_t i = 0; i < master.FreeEffectSourcesCount(); ++i) {
        sources.push_back(master.FreeEffectSource(i));
    }
    for (const AudioSource* source : sources) {
        ASSERT_NE(source, nullptr);
        EXPECT_FALSE(source->Spatial()) << source->GetGameObject().Name();
        EXPECT_FLOAT_EQ(source->Gain(), source->Volume()) << source->GetGameObject().Name();
    }
}

TEST_F(AudioMasterTest, MissingClipWarnsAndTakesNoSource) {
    floerunner::testing::TempDir empty;
    // Must come before the master is made, so that the music clip is missing as well as the
    // effects.
    engine::assets::Resources::SetRoots(empty.Path());
    AudioMaster& master = Master();
    log.Clear();
    AudioMaster::PlayEffect(AudioEffectType::Ding);
    // A value outside the enum has no name and is reported by its number.
    AudioMaster::PlayEffect(static_cast<AudioEffectType>(42));
    EXPECT_EQ(log.Count(LogLevel::Warning, "clip Ding not found"), 1);
    EXPECT_EQ(log.Count(LogLevel::Warning, "clip 42 not found"), 1);
    EXPECT_EQ(master.FreeEffectSourcesCount(), 5u);
    EXPECT_EQ(master.ActiveEffectSourcesCount(), 0u);
    EXPECT_FALSE(master.MusicPlayer()->IsPlaying());
}

TEST_F(AudioMasterTest, RegisteredFieldsDumpTheMusicPlayerAndVolumes) {
    auto& registry = engine::assets::ComponentRegistry::Global();
    AudioMaster& master = Master();
    const engine::assets::ComponentType* type = registry.Find(master);
    ASSERT_NE(type, nullptr);
    ASSERT_NE(type->FindField("_isPaused"), nullptr);
    EXPECT_EQ(type->FindField("_musicPlayer")->Write(master),
              (engine::assets::Json{{"ref", "AudioMaster"}}));
    EXPECT_EQ(type->FindField("_effectsVolume")->Write(master), 1.0f);
    EXPECT_EQ(type->FindField("_penguinSoundIndex")->Write(master), 0);
}

}  // namespace
}  // namespace FloeRunner
