#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/assets/Resources.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Haptics.h"
#include "engine/platform/Input.h"
#include "engine/platform/Screen.h"
#include "engine/platform/StoredSettings.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UiSystem.h"
#include "game/GameSession.h"
#include "game/audio/AudioMaster.h"
#include "game/flow/GameManager.h"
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

void Ignore(int) {}

// Everything a run changes as it plays is back once it ends: the next run starts as a new
// process would.
TEST(GameSessionTest, ARunLeavesNothingBehind) {
    TempDir data;
    TempDir assets;
    const std::filesystem::path builtIn = Resources::BuiltInRoot();
    const std::filesystem::path overlay = Resources::OverlayRoot();
    const int width = Screen::Width();
    const int height = Screen::Height();
    {
        GameSession::Options options;
        options.dataDir = data.Path();
        options.builtInAssets = assets.Path();
        options.width = 100;
        options.height = 200;
        options.scene.clear();
        GameSession session(options);
        EXPECT_EQ(Resources::BuiltInRoot(), assets.Path());
        EXPECT_EQ(Screen::Width(), 100);
        EXPECT_NE(GameSound::Current(), nullptr);
        EXPECT_EQ(Saves::CurrentScene(), &session.Scene());

        Saves::SetLevel(5);  // loads the saves and makes their helper
        ASSERT_TRUE(Vantor::Saves::GameStatusHelper::Created());
        AudioMaster::AudioEnabled = false;
        Analytics::OnLevelStart.Add(&Ignore);
        Haptics::Light();
        Haptics::SetEnabled(false);
        Input::State().Apply(InputEvent{0, InputEvent::Kind::Down, 5.0f, 5.0f, {}});
        Time::SetTargetFrameRate(30);
        session.Step(0.1f);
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
TEST(GameSessionTest, TheNextRunLoadsItsOwnSaves) {
    struct Case {
        const char* settings;
        int level;
    };
    for (const Case c : {Case{R"({"Level": 3})", 3}, Case{"{}", 0}}) {
        SCOPED_TRACE(c.settings);
        TempDir data;
        data.Write("settings.json", c.settings);
        GameSession::Options options;
        options.dataDir = data.Path();
        options.scene.clear();
        GameSession session(options);
        EXPECT_EQ(Saves::Level(), c.level);
        EXPECT_NE(session.Scene().Find(Vantor::Saves::GameStatusHelper::OBJECT_NAME), nullptr);
    }
}

// The stand-ins write what they are sent to files in the data folder unless told to keep it in
// memory only, as the benchmark mode does.
TEST(GameSessionTest, ServiceLogsGoToTheDataFolderOnlyWhenAskedFor) {
    for (const bool logs : {true, false}) {
        SCOPED_TRACE(logs ? "with service logs" : "without");
        TempDir data;
        GameSession::Options options;
        options.dataDir = data.Path();
        options.scene.clear();
        options.serviceLogs = logs;
        GameSession session(options);
        Haptics::Light();
        EXPECT_EQ(Haptics::Played().size(), 1u);
        for (const char* file : {"haptics.jsonl", "analytics.jsonl", "social.jsonl"}) {
            EXPECT_EQ(std::filesystem::exists(data.Path() / file), logs) << file;
        }
        if (logs) {
            EXPECT_GT(std::filesystem::file_size(data.Path() / "haptics.jsonl"), 0u);
        }
    }
}

std::filesystem::path ShippedAssets() {
    return std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "assets";
}

// The first component of `type` in a state dump, with its object; null when there is none.
const nlohmann::json* Find(const nlohmann::json& dump, const std::string& type,
                           const nlohmann::json** object = nullptr) {
    for (const auto& o : dump["objects"]) {
        if (o["components"].contains(type)) {
            if (object) {
                *object = &o;
            }
            return &o["components"][type];
        }
    }
    return nullptr;
}

// The shipped game driven from outside, frame by frame: a tap starts the run, then a press and
// a travel of a third of the screen to the right in one and the same frame, released ten frames
// later, steer the ship a third of the way to the right edge (drag gain 0.5 x 2), whether the
// programmatic pointer or an input script makes them.
TEST(GameSessionTest, AFlickInOneFrameSteersFromThePointerAndFromAScript) {
    struct Event {
        int frame;
        InputEvent::Kind kind;
        float x;
    };
    const std::vector<Event> events = {{1, InputEvent::Kind::Down, 270},
                                       {2, InputEvent::Kind::Up, 270},
                                       {10, InputEvent::Kind::Down, 270},
                                       {10, InputEvent::Kind::Move, 450},
                                       {20, InputEvent::Kind::Up, 450}};
    constexpr float y = 600;
    constexpr float dt = 1.0f / 60.0f;
    for (const bool scripted : {false, true}) {
        SCOPED_TRACE(scripted ? "input script" : "programmatic pointer");
        TempDir data;
        GameSession::Options options;
        options.dataDir = data.Path();
        options.builtInAssets = ShippedAssets();
        options.seed = 1;
        if (scripted) {
            std::string script;
            for (const Event& e : events) {
                const char* kind = e.kind == InputEvent::Kind::Down ? "down"
                                   : e.kind == InputEvent::Kind::Up ? "up"
                                                                    : "move";
                script += std::to_string(e.frame) + " " + kind + " " + std::to_string(e.x) + " " +
                          std::to_string(y) + "\n";
            }
            options.inputScript = data.Write("flick.txt", script);
        }
        GameSession session(options);
        // What the pointer is told before a frame is what that frame sees.
        const auto press = [&] {
            for (const Event& e : events) {
                if (scripted || e.frame != session.Frame()) {
                    continue;
                }
                switch (e.kind) {
                    case InputEvent::Kind::Down:
                        session.Pointer().Down(e.x, y);
                        break;
                    case InputEvent::Kind::Move:
                        session.Pointer().Move(e.x, y);
                        break;
                    default:
                        session.Pointer().Up(e.x, y);
                        break;
                }
            }
        };
        GameManager* manager = GameManager::Current();
        ASSERT_NE(manager, nullptr);
        const bool started = session.RunUntil(
            [&] {
                press();
                return manager->Status() == GameManager::GameStatus::SessionActive;
            },
            30, dt);
        ASSERT_TRUE(started);
        EXPECT_EQ(session.Frame(), 2);  // the tap's press in frame 1, the start in its Update
        session.RunUntil(
            [&] {
                press();
                return session.Frame() == 90;
            },
            100, dt);

        const nlohmann::json dump = session.StateDump();
        const nlohmann::json* object = nullptr;
        const nlohmann::json* player = Find(dump, "PlayerController", &object);
        ASSERT_NE(player, nullptr);
        EXPECT_NEAR((*player)["_newShiftData"]["TargetShift"].get<float>(), 1.0f / 3, 1e-5f);
        EXPECT_GT((*object)["position"][0].get<float>(), 0.5f);
    }
}

}  // namespace
}  // namespace FloeRunner
