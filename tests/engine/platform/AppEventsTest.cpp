#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <SDL2/SDL.h>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/platform/AppEvents.h"
#include "engine/platform/HeadlessInput.h"
#include "engine/platform/Input.h"
#include "engine/platform/InputScript.h"
#include "engine/platform/InputStage.h"
#include "engine/platform/InputState.h"
#include "engine/platform/Screen.h"
#include "engine/platform/desktop/SdlWindow.h"
#include "engine/platform/StoredSettings.h"
#include "tests/support/TempDir.h"

namespace engine::platform {
namespace {

using floerunner::testing::TempDir;
using ::testing::ElementsAre;

// Notes the app hooks it receives and, on each, stores how many it has seen.
class Listener : public core::Component {
public:
    std::vector<std::string> heard;
    StoredSettings* settings = nullptr;

protected:
    void OnApplicationPause(bool paused) override { Note(paused ? "pause" : "resume"); }
    void OnApplicationFocus(bool focused) override { Note(focused ? "focus" : "blur"); }
    void OnApplicationQuit() override { Note("quit"); }

private:
    void Note(const char* what) {
        heard.push_back(what);
        settings->SetInt("Heard", static_cast<int>(heard.size()));
    }
};

class AppEventsTest : public ::testing::Test {
protected:
    AppEventsTest() { listener.settings = &settings; }
    // A window sets the process-wide screen size; leave it as the other tests expect it.
    ~AppEventsTest() override { Screen::SetSize(savedWidth, savedHeight); }
    int StoredOnDisk() { return StoredSettings(dir.Path() / "settings.json").GetInt("Heard", 0); }

    const int savedWidth = Screen::Width();
    const int savedHeight = Screen::Height();
    TempDir dir;
    StoredSettings settings{dir.Path() / "settings.json"};
    core::Scene scene;
    Listener& listener = scene.CreateGameObject("listener").AddComponent<Listener>();
    AppEvents events{scene, settings};
};

TEST_F(AppEventsTest, HooksHearEveryEventAndSettingsAreWrittenOnTheWayOut) {
    struct Step {
        void (*send)(AppEvents&);
        int onDisk;  // what the file holds after the step
    };
    const Step steps[] = {
        {[](AppEvents& e) { e.Focus(true); }, 0},  // gaining focus writes nothing
        {[](AppEvents& e) { e.Pause(false); }, 0},  // nor does coming back
        {[](AppEvents& e) { e.Focus(false); }, 3}, {[](AppEvents& e) { e.Pause(true); }, 4},
        {[](AppEvents& e) { e.Quit(); }, 5},
    };
    for (const Step& step : steps) {
        step.send(events);
        EXPECT_EQ(StoredOnDisk(), step.onDisk) << listener.heard.back();
    }
    EXPECT_THAT(listener.heard, ElementsAre("focus", "resume", "blur", "pause", "quit"));
}

TEST_F(AppEventsTest, QuitSaysWhetherTheSettingsCouldBeWritten) {
    // Renaming the new file over a folder fails, even for root.
    dir.Write("settings.json/inside", "x");
    {
        core::LogCapture capture;
        EXPECT_FALSE(events.Quit());
        EXPECT_TRUE(capture.Contains(core::LogLevel::Error, "could not save settings"));
    }
    std::filesystem::remove_all(dir.Path() / "settings.json");
    EXPECT_TRUE(events.Quit());
    EXPECT_EQ(StoredOnDisk(), 2);
}

TEST_F(AppEventsTest, WindowTurnsPlatformEventsIntoAppEventsPointerInputAndARecording) {
    SdlWindow::Settings ws;
    ws.width = 200;
    ws.height = 400;
    ws.offscreen = true;
    std::string error;
    std::unique_ptr<SdlWindow> window = SdlWindow::Open(ws, error);
    if (!window) {
        GTEST_SKIP() << error;
    }
    std::ostringstream recording;
    window->SetAppEvents(&events);
    window->SetRecording(&recording);

    auto push = [](SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); };
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    push(focus);
    SDL_Event minimised = focus;
    minimised.window.event = SDL_WINDOWEVENT_MINIMIZED;
    push(minimised);
    // A touch a quarter across and half down the screen is the primary pointer there.
    SDL_Event touch{};
    touch.type = SDL_FINGERDOWN;
    touch.tfinger.x = 0.25f;
    touch.tfinger.y = 0.5f;
    push(touch);
    InputStage input;
    input.Add(*window);
    input.BeginFrame(7);

    EXPECT_THAT(listener.heard, ElementsAre("blur", "pause"));
    EXPECT_EQ(StoredOnDisk(), 2);
    EXPECT_TRUE(Input::GetPointerDown());
    EXPECT_EQ(Input::PointerPosition(),
              glm::vec2(0.25f * float(Screen::Width()), 0.5f * float(Screen::Height())));
    // The app's own events are recorded with the input, in the order they came.
    const std::string down = "7 down " + std::to_string(Screen::Width() / 4) + " " +
                             std::to_string(Screen::Height() / 2) + "\n";
    EXPECT_EQ(recording.str(), "7 focus lost\n7 pause\n" + down);

    input.BeginFrame(8);  // the press was this frame's only
    EXPECT_FALSE(Input::GetPointerDown());
    EXPECT_TRUE(Input::GetPointer());

    SDL_Event restored = focus;
    restored.window.event = SDL_WINDOWEVENT_RESTORED;
    push(restored);
    SDL_Event gained = focus;
    gained.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
    push(gained);
    input.BeginFrame(9);
    EXPECT_THAT(listener.heard, ElementsAre("blur", "pause", "resume", "focus"));
    EXPECT_EQ(recording.str(), "7 focus lost\n7 pause\n" + down + "9 resume\n9 focus gained\n");
}

// What a window recorded plays back the same: the script's focus and pause lines reach the app
// events in their frames (and the settings are kept on the way out, as for live ones), its
// pointer lines the input.
TEST_F(AppEventsTest, ARecordingReplaysTheAppsOwnEvents) {
    SdlWindow::Settings ws;
    ws.width = 200;
    ws.height = 400;
    ws.offscreen = true;
    std::string error;
    std::unique_ptr<SdlWindow> window = SdlWindow::Open(ws, error);
    if (!window) {
        GTEST_SKIP() << error;
    }
    std::ostringstream recording;
    window->SetRecording(&recording);  // the live run reports nowhere: only the replay is heard
    auto push = [](SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); };
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    for (const auto& [frame, what] :
         {std::pair{3, SDL_WINDOWEVENT_FOCUS_LOST}, std::pair{3, SDL_WINDOWEVENT_MINIMIZED},
          std::pair{6, SDL_WINDOWEVENT_RESTORED}, std::pair{6, SDL_WINDOWEVENT_FOCUS_GAINED}}) {
        e.window.event = what;
        push(e);
        InputStage live;
        live.Add(*window);
        live.BeginFrame(frame);
    }
    SDL_Event touch{};
    touch.type = SDL_FINGERDOWN;
    touch.tfinger.x = 0.5f;
    touch.tfinger.y = 0.5f;
    push(touch);
    InputStage live;
    live.Add(*window);
    live.BeginFrame(6);
    window.reset();
    EXPECT_TRUE(listener.heard.empty());

    std::istringstream text(recording.str());
    HeadlessInput replay(InputScript::Parse(text, "recording"));
    replay.SetAppEvents(&events);
    InputState state;
    const std::vector<std::vector<std::string>> heardAfter = {{},
                                                              {},
                                                              {},
                                                              {"blur", "pause"},
                                                              {"blur", "pause"},
                                                              {"blur", "pause"},
                                                              {"blur", "pause", "resume", "focus"}};
    for (int frame = 0; frame < static_cast<int>(heardAfter.size()); ++frame) {
        replay.BeginFrame(frame, state);
        EXPECT_EQ(listener.heard, heardAfter[static_cast<std::size_t>(frame)]) << "frame " << frame;
        EXPECT_EQ(state.PointerDownThisFrame(), frame == 6) << "frame " << frame;
    }
    EXPECT_EQ(StoredOnDisk(), 2);  // written after the blur and after the pause
}

// Without app events to report to, a script's focus and pause lines are dropped, and they are
// never pointer input.
TEST_F(AppEventsTest, AScriptWithoutAppEventsDropsTheAppsOwnLines) {
    std::istringstream text("1 focus lost\n1 pause\n2 resume\n2 focus gained\n");
    HeadlessInput replay(InputScript::Parse(text, "script"));
    InputState state;
    for (int frame = 0; frame < 3; ++frame) {
        replay.BeginFrame(frame, state);
        EXPECT_FALSE(state.PointerDownThisFrame());
        EXPECT_FALSE(state.PointerHeld());
    }
    EXPECT_TRUE(listener.heard.empty());
}

}  // namespace
}  // namespace engine::platform
