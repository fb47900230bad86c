/*
 * Checks the progress values that Saves keeps in memory between one load from the current
 * StoredSettings and each later write back to it. The first read or write of a value triggers the
 * load, so a test must fill the store before touching Saves. Once values are loaded and a scene is
 * current, a helper object in that scene turns pausing, losing focus, quitting and its own
 * destruction into saves. The tests look at three places: memory through Saves, the run's store,
 * and the settings file read afresh.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/platform/AppEvents.h"
#include "engine/platform/StoredSettings.h"
#include "game/vantor/GameStatusHelper.h"
#include "game/vantor/Saves.h"
#include "tests/support/GameTest.h"

namespace Vantor::Saves {
namespace {

using engine::core::LogCapture;
using engine::core::LogLevel;
using engine::platform::AppEvents;
using engine::platform::StoredSettings;

// Saves on their own: no current scene until a test uses the run's.
class SavesTest : public floerunner::testing::GameTest {
protected:
    SavesTest() { Saves::SetCurrentScene(nullptr); }

    void UseScene() { Saves::SetCurrentScene(&scene); }
    // Counts by name over the whole scene instead of stopping at the first match, so that a second
    // helper would show up as 2.
    int Helpers() const {
        int count = 0;
        for (const auto& object : scene.Objects()) {
            count += object->Name() == GameStatusHelper::OBJECT_NAME ? 1 : 0;
        }
        return count;
    }
    // What a fresh run would read from the file.
    int OnDisk(std::string_view key) const { return StoredSettings(file).GetInt(key, -100); }

    // The same file the run's store is flushed to; OnDisk opens it anew, so it sees only what has
    // been flushed, not what the store merely holds.
    std::filesystem::path file = data.Path() / "settings.json";
    StoredSettings* store = &run.Settings();
};

TEST_F(SavesTest, AbsentKeysGiveTheFreshInstallValues) {
    EXPECT_EQ(Saves::Level(), 0);
    EXPECT_EQ(Saves::Location(), 0);
    EXPECT_EQ(Saves::Coins(), 0);
    EXPECT_TRUE(Saves::Sounds());
    EXPECT_TRUE(Saves::Vibro());
}

TEST_F(SavesTest, StoredValuesLoadOnceAndOnlyAStoredOneIsTrue) {
    struct Case {
        int stored;
        bool reads;
    };
    for (const Case c : {Case{1, true}, Case{0, false}, Case{2, false}, Case{-1, false}}) {
        // Drops the values loaded by the previous case; without this the reads below would still
        // give the earlier case's switches.
        Saves::Unload();
        store->SetInt("Level", 7);
        store->SetInt("Location", 3);
        store->SetInt("Coins", 250);
        store->SetInt("Sounds", c.stored);
        store->SetInt("Vibro", c.stored);
        EXPECT_EQ(Saves::Sounds(), c.reads) << c.stored;
        EXPECT_EQ(Saves::Vibro(), c.reads) << c.stored;
        EXPECT_EQ(Saves::Level(), 7);
        EXPECT_EQ(Saves::Location(), 3);
        EXPECT_EQ(Saves::Coins(), 250);
        store->SetInt("Level", 8);  // loaded once: later changes to the store are not read
        EXPECT_EQ(Saves::Level(), 7);
    }
}

TEST_F(SavesTest, SaveWritesEveryKeyWithSwitchesAsOneOrZeroAndResetDeletesThem) {
    store->SetInt("Sounds", 2);
    EXPECT_FALSE(Saves::Sounds());
    Saves::SetLevel(4);
    Saves::SetLocation(2);
    Saves::SetCoins(9);
    Saves::Save();
    EXPECT_EQ(store->GetInt("Level"), 4);
    EXPECT_EQ(store->GetInt("Location"), 2);
    EXPECT_EQ(store->GetInt("Coins"), 9);
    // The default of -1 keeps an absent key from passing as a stored 0.
    EXPECT_EQ(store->GetInt("Sounds", -1), 0);  // the stored 2 is written back as 0
    EXPECT_EQ(store->GetInt("Vibro", -1), 1);
    // Both switches are flipped so that each key is seen written as 0 and as 1.
    Saves::SetVibro(false);
    Saves::SetSounds(true);
    Saves::Save();
    EXPECT_EQ(store->GetInt("Sounds", -1), 1);
    EXPECT_EQ(store->GetInt("Vibro", -1), 0);

    Saves::Reset();
    for (const char* key : {"Level", "Location", "Coins", "Sounds", "Vibro"}) {
        EXPECT_FALSE(store->HasKey(key)) << key;
    }
    EXPECT_EQ(Saves::Level(), 4);  // memory keeps its values
}

TEST_F(SavesTest, TheHelperIsMadeOnceKeptAcrossLoadsAndOnlyWithACurrentScene) {
    EXPECT_EQ(Saves::Level(), 0);
    EXPECT_FALSE(GameStatusHelper::Created());  // no current scene yet
    EXPECT_EQ(Helpers(), 0);

    UseScene();  // after the load: the helper comes now
    EXPECT_TRUE(GameStatusHelper::Created());
    for (int i = 0; i < 3; ++i) {
        Saves::SetLevel(Saves::Level() + 1);
        UseScene();
    }
    EXPECT_EQ(Helpers(), 1);

    // Stands in for a change of level; the flush carries out the pending destruction, so what Find
    // returns afterwards has really survived.
    scene.DestroyAllButKept();
    scene.FlushDestroyed();
    ASSERT_NE(scene.Find(GameStatusHelper::OBJECT_NAME), nullptr);
    EXPECT_NE(scene.Find(GameStatusHelper::OBJECT_NAME)->GetComponent<GameStatusHelper>(), nullptr);
}

TEST_F(SavesTest, WithACurrentSceneTheFirstUseMakesTheHelper) {
    UseScene();
    EXPECT_FALSE(GameStatusHelper::Created());  // nothing used Saves yet
    EXPECT_TRUE(Saves::Vibro());
    EXPECT_TRUE(GameStatusHelper::Created());
    EXPECT_EQ(Helpers(), 1);
}

TEST_F(SavesTest, PauseFocusLossAndQuitWriteTheValuesAndTheAppFlushesThem) {
    UseScene();
    AppEvents& events = run.AppEvents();
    struct Step {
        const char* name;
        void (*send)(AppEvents&);
        bool writes;
    };
    // The two events that must not write come first, while the store is still empty, so the
    // expected level stays at the absent-key default of -100. The level then goes up by one per
    // step: pause writes 13, blur 14 and quit 15, with sounds stored as 0, 1 and 0. A value left
    // by an earlier step can therefore not pass for a new write.
    const Step steps[] = {
        {"resume", [](AppEvents& e) { e.Pause(false); }, false},
        {"focus", [](AppEvents& e) { e.Focus(true); }, false},
        {"pause", [](AppEvents& e) { e.Pause(true); }, true},
        {"blur", [](AppEvents& e) { e.Focus(false); }, true},
        {"quit", [](AppEvents& e) { e.Quit(); }, true},
    };
    int level = 10;
    int expected = -100;
    for (const Step& step : steps) {
        Saves::SetLevel(++level);  // a win, in memory only
        Saves::SetSounds(level % 2 == 0);
        step.send(events);
        if (step.writes) {
            expected = level;
            EXPECT_EQ(OnDisk("Sounds"), level % 2 == 0 ? 1 : 0) << step.name;
        }
        EXPECT_EQ(store->GetInt("Level", -100), expected) << step.name;
        EXPECT_EQ(OnDisk("Level"), expected) << step.name;
    }
}

TEST_F(SavesTest, DestroyingTheHelperWritesTheValues) {
    UseScene();
    // Setting a value counts as a first use too, so the helper already exists when the result of
    // Find is dereferenced below.
    Saves::SetCoins(33);
    scene.Destroy(*scene.Find(GameStatusHelper::OBJECT_NAME));
    EXPECT_FALSE(store->HasKey("Coins"));  // destruction waits for the end of the frame
    Frame();
    EXPECT_EQ(scene.Find(GameStatusHelper::OBJECT_NAME), nullptr);
    EXPECT_EQ(store->GetInt("Coins"), 33);
}

TEST_F(SavesTest, WithoutAStoreTheDefaultsServeAndSavingWarns) {
    StoredSettings::SetCurrent(nullptr);
    LogCapture log;
    EXPECT_EQ(Saves::Level(), 0);
    EXPECT_TRUE(Saves::Sounds());
    Saves::Save();
    Saves::Reset();
    // One warning each for the load, the save and the reset; reading Sounds adds none because the
    // defaults are already loaded.
    EXPECT_EQ(log.Count(LogLevel::Warning, "no stored settings"), 3);
}

TEST_F(SavesTest, AStoreStopsBeingCurrentWhenItGoesAway) {
    auto other = std::make_unique<StoredSettings>(data.Path() / "other.json");
    // Replaces the run's store as the current one, so destroying it must leave null, neither a
    // dangling pointer nor a return to the earlier store.
    StoredSettings::SetCurrent(other.get());
    other.reset();
    EXPECT_EQ(StoredSettings::Current(), nullptr);
}

}  // namespace
}  // namespace Vantor::Saves
