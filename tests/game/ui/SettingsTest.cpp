#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <ostream>
#include <string>

#include "engine/assets/Instantiate.h"
#include "engine/assets/Resources.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/AppEvents.h"
#include "engine/platform/Haptics.h"
#include "engine/platform/InputEvent.h"
#include "engine/platform/StoredSettings.h"
#include "engine/ui/Image.h"
#include "game/audio/AudioMaster.h"
#include "game/flow/GameSound.h"
#include "game/ui/Settings.h"
#include "game/vantor/Saves.h"
#include "tests/support/GameTest.h"
#include "tests/support/TempDir.h"

namespace {

using engine::core::GameObject;
using engine::platform::Haptics;
using engine::platform::InputEvent;
using engine::platform::StoredSettings;
using engine::ui::Image;
using FloeRunner::AudioMaster;
using floerunner::testing::TempDir;
using Vantor::Saves::Saves;

// The menu as a scene would hold it: the gear button on top, the closed content below with the
// sound and vibration toggles. On the 540 x 960 screen (half the reference size) the buttons'
// centres are at (270, 180), (270, 480) and (270, 780) pixels from the top-left.
constexpr const char* kMenu = R"({"name": "Menu",
  "components": [{"type": "Canvas"},
    {"type": "Settings", "_soundsButton": {"ref": "Content/Sound"},
     "_vibroButton": {"ref": "Content/Vibro"},
     "_soundIcons": ["speaker_off", "speaker_on"], "_vibroIcons": ["vibration_off", "vibration_on"],
     "_content": {"ref": "Content"}}],
  "children": [
    {"name": "Gear", "components": [
      {"type": "RectTransform", "anchoredPosition": [0, 600], "sizeDelta": [200, 200]},
      {"type": "Image", "sprite": "gear"},
      {"type": "Button", "onClick": [{"target": {"ref": ""}, "component": "Settings",
                                      "method": "Switch"}]}]},
    {"name": "Content", "active": false, "children": [
      {"name": "Sound", "components": [
        {"type": "RectTransform", "sizeDelta": [200, 200]},
        {"type": "Image", "sprite": "rounded"},
        {"type": "Button", "onClick": [{"target": {"ref": ""}, "component": "Settings",
                                        "method": "SwitchSound"}]}]},
      {"name": "Vibro", "components": [
        {"type": "RectTransform", "anchoredPosition": [0, -600], "sizeDelta": [200, 200]},
        {"type": "Image", "sprite": "rounded"},
        {"type": "Button", "onClick": [{"target": {"ref": ""}, "component": "Settings",
                                        "method": "SwitchVibro"}]}]}]}]})";

constexpr float kGearY = 180.0f;
constexpr float kSoundY = 480.0f;
constexpr float kVibroY = 780.0f;

// What the player can see and hear of the two choices.
struct Seen {
    bool sounds;  // the saved choice
    bool audioEnabled;
    bool musicPlaying;
    std::string soundIcon;
    bool vibro;  // the saved choice
    bool hapticsEnabled;
    std::string vibroIcon;

    bool operator==(const Seen&) const = default;
};

void PrintTo(const Seen& s, std::ostream* os) {
    *os << "{sounds " << s.sounds << ", audio " << s.audioEnabled << ", music " << s.musicPlaying
        << ", " << s.soundIcon << ", vibro " << s.vibro << ", haptics " << s.hapticsEnabled << ", "
        << s.vibroIcon << "}";
}

const Seen kAllOn{true, true, true, "speaker_on", true, true, "vibration_on"};

// The shipped clips, so that the audio master's music really plays.
class SettingsTest : public floerunner::testing::GameTest {
protected:
    SettingsTest() : GameTest({.shippedAssets = true}) { overlay.Write("Test/Menu.json", kMenu); }

    // The stored choices of an earlier launch (-1 leaves the key absent).
    void Stored(int sounds, int vibro) {
        if (sounds >= 0) {
            run.Settings().SetInt("Sounds", sounds);
        }
        if (vibro >= 0) {
            run.Settings().SetInt("Vibro", vibro);
        }
    }
    // The menu from its template, after its first frame.
    void Build(const char* path = "Test/Menu") {
        menu = &engine::assets::Instantiate(scene, engine::assets::Resources::LoadTemplate(path));
        Frame();
    }
    // One frame in which the pointer goes down and up on the button at height `y`.
    void Click(float y) {
        Press(InputEvent::Kind::Down, 270.0f, y);
        Press(InputEvent::Kind::Up, 270.0f, y);
        Frame();
    }
    std::string Icon(const char* name) const {
        return menu->GetTransform()
            .Find(name)
            ->GetGameObject()
            .GetComponent<Image>()
            ->OverrideSprite();
    }
    bool ContentOpen() const {
        return menu->GetTransform().Find("Content")->GetGameObject().ActiveSelf();
    }
    Seen Now() const {
        const AudioMaster* master = AudioMaster::Current();
        return {Saves::Sounds(),
                AudioMaster::AudioEnabled,
                master && master->MusicPlayer() && master->MusicPlayer()->IsPlaying(),
                Icon("Content/Sound"),
                Saves::Vibro(),
                Haptics::Enabled(),
                Icon("Content/Vibro")};
    }
    // Pulses written to the haptics log so far.
    long LoggedPulses() const {
        const std::string log = TempDir::Read(data.Path() / "haptics.jsonl");
        return std::count(log.begin(), log.end(), '\n');
    }
    // What a fresh launch would read from the settings file.
    int OnDisk(std::string_view key) const {
        return StoredSettings(data.Path() / "settings.json").GetInt(key, -100);
    }

    engine::core::LogCapture log;  // the master has no game manager to read volumes from yet
    GameObject* menu = nullptr;
};

struct StartCase {
    int storedSounds, storedVibro;
    Seen seen;
};

void PrintTo(const StartCase& c, std::ostream* os) {
    *os << "stored Sounds " << c.storedSounds << ", Vibro " << c.storedVibro;
}

class SettingsStartTest : public SettingsTest, public ::testing::WithParamInterface<StartCase> {};

TEST_P(SettingsStartTest, TheStoredChoicesHoldFromTheFirstFrame) {
    const StartCase& c = GetParam();
    Stored(c.storedSounds, c.storedVibro);
    EXPECT_EQ(AudioMaster::Current(), nullptr);
    Build();
    ASSERT_NE(AudioMaster::Current(), nullptr);  // the panel brought the master along
    EXPECT_EQ(Now(), c.seen);
    const long before = LoggedPulses();
    Haptics::Heavy();
    EXPECT_EQ(LoggedPulses() - before, c.seen.hapticsEnabled ? 1 : 0);
    for (int i = 0; i < 5; ++i) {  // the game manager the master brought starts and settles
        Frame();
    }
    EXPECT_EQ(Now(), c.seen);
}

INSTANTIATE_TEST_SUITE_P(
    SettingsStored, SettingsStartTest,
    ::testing::Values(
        StartCase{-1, -1, kAllOn},  // a fresh install
        StartCase{0, 1, {false, false, false, "speaker_off", true, true, "vibration_on"}},
        StartCase{1, 0, {true, true, true, "speaker_on", false, false, "vibration_off"}},
        // Only a stored 1 is on.
        StartCase{2, 2, {false, false, false, "speaker_off", false, false, "vibration_off"}}));

TEST_F(SettingsTest, TogglingSoundTwiceComesBackToTheFirstStateAndIcon) {
    Build();
    ASSERT_EQ(Now(), kAllOn);
    Click(kGearY);
    ASSERT_TRUE(ContentOpen());

    Click(kSoundY);
    Seen off = kAllOn;
    off.sounds = off.audioEnabled = off.musicPlaying = false;
    off.soundIcon = "speaker_off";
    EXPECT_EQ(Now(), off);
    Click(kSoundY);
    EXPECT_EQ(Now(), kAllOn);  // the music starts again

    // From a stored "off" the same way round.
    ASSERT_NE(AudioMaster::Current(), nullptr);
    Saves::SetSounds(false);
    AudioMaster::Current()->SetSoundActivity(false);
    Click(kSoundY);
    EXPECT_EQ(Now(), kAllOn);
}

TEST_F(SettingsTest, VibrationOffSilencesEveryLaterPulseUntilItIsOnAgain) {
    Build();
    Click(kGearY);
    Click(kVibroY);
    EXPECT_FALSE(Saves::Vibro());
    EXPECT_EQ(Icon("Content/Vibro"), "vibration_off");
    const long before = LoggedPulses();
    Haptics::Heavy();
    Frame();
    Haptics::Success();
    EXPECT_EQ(LoggedPulses(), before);
    EXPECT_TRUE(Haptics::Played().empty());

    Click(kVibroY);
    EXPECT_EQ(Icon("Content/Vibro"), "vibration_on");
    Haptics::Light();
    EXPECT_EQ(LoggedPulses(), before + 1);
}

TEST_F(SettingsTest, AChangedChoiceReachesTheFileOnlyWhenTheProgressIsSaved) {
    Build();
    Click(kGearY);
    Click(kSoundY);
    Click(kVibroY);
    EXPECT_FALSE(Saves::Sounds());
    EXPECT_FALSE(Saves::Vibro());
    // The process could end here: nothing is stored yet.
    EXPECT_FALSE(run.Settings().HasKey("Sounds"));
    EXPECT_FALSE(run.Settings().HasKey("Vibro"));
    EXPECT_EQ(OnDisk("Sounds"), -100);

    run.AppEvents().Pause(true);
    EXPECT_EQ(OnDisk("Sounds"), 0);
    EXPECT_EQ(OnDisk("Vibro"), 0);

    run.AppEvents().Pause(false);
    Click(kSoundY);
    EXPECT_EQ(OnDisk("Sounds"), 0);
    run.AppEvents().Quit();
    EXPECT_EQ(OnDisk("Sounds"), 1);
    EXPECT_EQ(OnDisk("Vibro"), 0);
}

TEST_F(SettingsTest, OpeningAndClosingTheMenuChangesNeitherChoice) {
    Stored(0, 1);
    Build();
    const Seen before = Now();
    EXPECT_FALSE(ContentOpen());
    for (bool open : {true, false, true, false}) {
        Click(kGearY);
        EXPECT_EQ(ContentOpen(), open);
        EXPECT_EQ(Now(), before);
    }
    // Closed, the toggles take no clicks.
    Click(kSoundY);
    Click(kVibroY);
    EXPECT_EQ(Now(), before);
}

TEST_F(SettingsTest, MissingButtonsIconsAndContentAreSkipped) {
    overlay.Write("Test/Sparse.json", R"({"name": "Menu", "components": [
        {"type": "Settings", "_soundsButton": {"ref": "Sound"}, "_soundIcons": ["speaker_off"]}],
      "children": [{"name": "Sound", "components": [{"type": "Image"}]}]})");
    Build("Test/Sparse");
    Settings& settings = *menu->GetComponent<Settings>();
    const Image& sound = *menu->GetTransform().Find("Sound")->GetGameObject().GetComponent<Image>();
    EXPECT_EQ(sound.OverrideSprite(), "");  // no "on" icon: the button keeps what it shows
    settings.Switch();
    settings.SwitchVibro();
    settings.SwitchSound();
    Frame();
    EXPECT_EQ(sound.OverrideSprite(), "speaker_off");
    EXPECT_FALSE(Saves::Sounds());
    EXPECT_FALSE(AudioMaster::AudioEnabled);
    EXPECT_FALSE(Saves::Vibro());
    EXPECT_FALSE(Haptics::Enabled());
}

TEST_F(SettingsTest, WithoutTheGamesSoundTheChoiceIsStillKept) {
    FloeRunner::GameSound::SetCurrent(nullptr);
    Stored(0, -1);
    Build();
    EXPECT_EQ(AudioMaster::Current(), nullptr);
    EXPECT_FALSE(Saves::Sounds());
    EXPECT_EQ(Icon("Content/Sound"), "speaker_off");
    Click(kGearY);
    Click(kSoundY);
    EXPECT_TRUE(Saves::Sounds());
    EXPECT_EQ(Icon("Content/Sound"), "speaker_on");
}

}  // namespace
