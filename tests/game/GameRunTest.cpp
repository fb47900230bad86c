/*
 * Plays whole game runs inside one test process and checks that nothing of a run outlives it. Each
 * test fills a setup, builds a run context from it and hands that to the game's begin call, which
 * must come before any look at the game's state. The process-wide statics are the shared state
 * under test: one test changes them during a run and compares them after the context is destroyed,
 * the other starts two runs in turn on different stores.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "engine/assets/Resources.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Haptics.h"
#include "engine/platform/Input.h"
#include "engine/platform/Screen.h"
#include "engine/platform/StoredSettings.h"
#include "engine/run/RunContext.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UiSystem.h"
#include "game/GameRun.h"
#include "game/audio/AudioMaster.h"
#include "game/flow/GameSound.h"
#include "game/vantor/Analytics.h"
#include "game/vantor/GameStatusHelper.h"
#include "game/vantor/Saves.h"
#include "tests/support/TempDir.h"

namespace FloeRunner {
namespace {

using engine::assets::Resources;
using engine::core::Time;
using engine::platform::Haptics;
using engine::platform::Input;
using engine::platform::InputEvent;
using engine::platform::Screen;
using floerunner::testing::TempDir;
using Vantor::Analytics::Analytics;
using Vantor::Saves::Saves;

// Does nothing when called; the first test only needs a listener to be registered, so that an
// empty list afterwards means something.
void Ignore(int) {}

// Everything a run changes as it plays is back once it ends: the next run starts as a new
// process would.
TEST(GameRunTest, ARunLeavesNothingBehind) {
    TempDir data;
    TempDir assets;
    // These four are read before the run because the checks compare with whatever the process had,
    // not with fixed defaults.
    const std::filesystem::path builtIn = Resources::BuiltInRoot();
    const std::filesystem::path overlay = Resources::OverlayRoot();
    const int width = Screen::Width();
    const int height = Screen::Height();
    {
        engine::run::RunContext::Setup setup;
        setup.dataDir = data.Path();
        setup.builtInAssets = assets.Path();
        setup.screenWidth = 100;
        setup.screenHeight = 200;
        // Lives in the inner block so that its destructor has finished before the checks below;
        // both folders are declared outside and outlive it.
        engine::run::RunContext run(setup);
        GameRun::Begin(run);
        run.AddFrameSystems({});
        EXPECT_EQ(Resources::BuiltInRoot(), assets.Path());
        EXPECT_EQ(Screen::Width(), 100);
        EXPECT_NE(GameSound::Current(), nullptr);
        EXPECT_EQ(Saves::CurrentScene(), &run.Scene());

        Saves::SetLevel(5);  // loads the saves and makes their helper
        // Stops here if there is no helper, since the check that it is gone would then pass
        // without proving anything.
        ASSERT_TRUE(Vantor::Saves::GameStatusHelper::Created());
        AudioMaster::AudioEnabled = false;
        Analytics::OnLevelStart.Add(&Ignore);
        Haptics::Light();
        Haptics::SetEnabled(false);
        // A press with no release, so the pointer is still down when the run ends.
        Input::State().Apply(InputEvent{0, InputEvent::Kind::Down, 5.0f, 5.0f, {}});
        Time::SetTargetFrameRate(30);
        run.Loop().RunFrame(0.1f);
    }
    EXPECT_EQ(engine::platform::StoredSettings::Current(), nullptr);
    EXPECT_EQ(engine::audio::AudioDevice::Current(), nullptr);
    EXPECT_EQ(engine::physics::PhysicsWorld::Current(), nullptr);
    EXPECT_EQ(engine::tween::Tweens::Current(), nullptr);
    EXPECT_EQ(engine::ui::UiSystem::Current(), nullptr);
    EXPECT_EQ(Resources::BuiltInRoot(), builtIn);
    EXPECT_EQ(Resources::OverlayRoot(), overlay);
    EXPECT_EQ(Screen::Width(), width);
    EXPECT_EQ(Screen::Height(), height);
    EXPECT_FALSE(Input::GetPointer());
    EXPECT_EQ(Time::FrameCount(), -1);
    EXPECT_EQ(Time::TargetFrameRate(), 60);
    EXPECT_TRUE(Haptics::Enabled());
    EXPECT_TRUE(Haptics::Played().empty());

    EXPECT_EQ(GameSound::Current(), nullptr);
    EXPECT_EQ(Saves::CurrentScene(), nullptr);
    EXPECT_FALSE(Vantor::Saves::GameStatusHelper::Created());
    EXPECT_TRUE(AudioMaster::AudioEnabled);
    EXPECT_TRUE(Analytics::OnLevelStart.Empty());
}

// The saves of one run are not the next one's: it reads its own store and makes its own helper.
TEST(GameRunTest, TheNextRunLoadsItsOwnSaves) {
    struct Case {
        const char* settings;
        int level;
    };
    // The order matters: if the first run's level lingered, the second would read 3 instead of 0.
    for (const Case c : {Case{R"({"Level": 3})", 3}, Case{"{}", 0}}) {
        SCOPED_TRACE(c.settings);
        TempDir data;
        data.Write("settings.json", c.settings);
        engine::run::RunContext::Setup setup;
        setup.dataDir = data.Path();
        engine::run::RunContext run(setup);
        GameRun::Begin(run);
        EXPECT_EQ(Saves::Level(), c.level);
        // Searched for in this run's own scene, so a helper left in the previous one would not
        // count.
        EXPECT_NE(run.Scene().Find(Vantor::Saves::GameStatusHelper::OBJECT_NAME), nullptr);
    }
}

}  // namespace
}  // namespace FloeRunner
