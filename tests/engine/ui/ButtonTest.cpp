/*
 * Checks how a pointer press and release become a button click, and when in the frame that click
 * is delivered. The fixture writes a menu template to a temporary folder, instantiates it and
 * keeps the root's counter, which the button reaches by the names given in the JSON. Scripted
 * pointer input then runs through a real frame loop with the UI system, and the tests compare
 * counts or a log of calls. The resource roots are global state, so they are put back after each
 * test.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/Instantiate.h"
#include "engine/assets/Resources.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Scene.h"
#include "engine/platform/HeadlessInput.h"
#include "engine/platform/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RegisterUiComponents.h"
#include "engine/ui/UiSystem.h"
#include "tests/support/TempDir.h"

namespace engine::ui {
namespace {

using floerunner::testing::TempDir;

class ClickCounter : public core::Component {
public:
    void Count() { ++count; }
    static void Reflect(assets::TypeBuilder<ClickCounter>& type) {
        // The string is the name that the menu's onClick entry gives as its method, so the two
        // must stay the same for the template's click to find Count.
        type.Method("Count", &ClickCounter::Count);
    }
    int count = 0;
};

// A canvas with a 200-unit (100-pixel) button in the middle of the 540 x 960 screen, inside a
// group, calling ClickCounter.Count on the root.
constexpr const char* kMenu = R"({
  "name": "Menu",
  "components": [{ "type": "Canvas" }, { "type": "ClickCounter" }],
  "children": [{
    "name": "Group",
    "components": [{ "type": "CanvasGroup" }],
    "children": [{
      "name": "Play",
      "components": [
        { "type": "RectTransform", "sizeDelta": [200, 200] },
        { "type": "Image", "sprite": "rounded" },
        { "type": "Button",
          "onClick": [{ "target": { "ref": "" }, "component": "ClickCounter", "method": "Count" }] }
      ]
    }]
  }]
})";

class ButtonTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterUiComponents();
        assets::ComponentRegistry::Global().Add<ClickCounter>("ClickCounter");
        // Both roots are read before SetRoots replaces them; read afterwards, they would have
        // TearDown restore the temporary folder.
        builtIn = assets::Resources::BuiltInRoot();
        overlay = assets::Resources::OverlayRoot();
        dir.Write("UI/Menu.json", kMenu);
        assets::Resources::SetRoots(dir.Path());
        menu = &assets::Instantiate(scene, assets::Resources::LoadTemplate("UI/Menu"));
        counter = menu->GetComponent<ClickCounter>();
    }
    void TearDown() override { assets::Resources::SetRoots(builtIn, overlay); }

    // Runs frames 0..last with the input script `script` (top-left pointer positions).
    void Play(const std::string& script, int last) {
        std::istringstream in(script);
        platform::HeadlessInput input(platform::InputScript::Parse(in, "test"));
        // Loop, input and UI are new in each call, so script frames count from 0 again and one
        // script can be played several times. The scene and its counter live on between calls.
        core::FrameLoop loop(scene);
        UiSystem ui(scene);
        loop.AddSystem(input);
        loop.AddSystem(ui);
        for (int i = 0; i <= last; ++i) {
            loop.RunFrame(1.0f / 60.0f);
        }
    }

    std::filesystem::path builtIn, overlay;
    TempDir dir;
    core::Scene scene;
    core::GameObject* menu = nullptr;
    ClickCounter* counter = nullptr;
};

TEST_F(ButtonTest, ReleaseOnTheButtonClicksAndElsewhereDoesNot) {
    struct Case {
        const char* script;
        int clicks;
    };
    // The button covers x 220 to 320 and y 430 to 530 in pixels, so (300, 500) is still on it and
    // (270, 100) is not. The last case leaves the button while pressed and comes back, which still
    // clicks: the places of press and release count, not the path between.
    const Case cases[] = {
        {"1 down 270 480\n3 up 300 500\n", 1},  // down and up on the button
        {"1 down 270 480\n1 up 270 480\n", 1},  // both in one frame
        {"1 down 270 480\n3 up 270 100\n", 0},  // released elsewhere
        {"1 down 270 100\n3 up 270 480\n", 0},  // pressed elsewhere
        {"1 down 270 480\n2 move 10 10\n3 up 270 480\n", 1},
    };
    for (const Case& c : cases) {
        counter->count = 0;
        Play(c.script, 4);
        EXPECT_EQ(counter->count, c.clicks) << c.script;
    }
}

TEST_F(ButtonTest, LockedGroupOrButtonTakesNoClicks) {
    auto& group = *scene.Find("Group")->GetComponent<CanvasGroup>();
    auto& button = *scene.Find("Play")->GetComponent<Button>();
    int raised = 0;
    struct Listener : core::Component {
        int* raised = nullptr;
        void OnClicked() { ++*raised; }
    };
    auto& listener = menu->AddComponent<Listener>();
    listener.raised = &raised;
    // A listener added in code stands beside the one from the template's onClick, and one click
    // must call both.
    button.Clicked.Add(&listener, &Listener::OnClicked);
    const std::string click = "1 down 270 480\n2 up 270 480\n";

    group.SetInteractable(false);
    // The button's own switch has not been touched here: the group above it is enough to lock it.
    EXPECT_FALSE(button.IsInteractable());
    Play(click, 3);
    EXPECT_EQ(counter->count, 0);

    group.SetInteractable(true);
    button.SetInteractable(false);
    Play(click, 3);
    EXPECT_EQ(counter->count, 0);

    button.SetInteractable(true);
    Play(click, 3);
    EXPECT_EQ(counter->count, 1);
    // The total is over all three plays, so 1 also shows that the two locked ones did not reach
    // this listener.
    EXPECT_EQ(raised, 1);
}

// A click is game logic: it lands after the frame's physics steps and before any Update, and
// what it creates starts in the next frame, as anything an Update creates does.
TEST_F(ButtonTest, AClickIsDeliveredAtTheStartOfTheUpdateStage) {
    struct Journal : core::Component {
        std::vector<std::string>* log = nullptr;
        int frame = 0;
        void Note(const std::string& what) { log->push_back(what + " " + std::to_string(frame)); }
        void FixedUpdate() override { Note("fixed"); }
        void Update() override { Note("update"); }
        // Counting up here lets the fixed, click and update entries of one frame share a number.
        void LateUpdate() override { ++frame; }
    };
    struct Spawned : core::Component {
        Journal* journal = nullptr;
        void Start() override { journal->Note("start"); }
    };
    struct Spawner : core::Component {
        Journal* journal = nullptr;
        void OnClicked() {
            journal->Note("click");
            // The journal pointer is set after AddComponent returns, which is in time because
            // Start does not run until the next frame.
            GetScene().CreateGameObject("Spawned").AddComponent<Spawned>().journal = journal;
        }
    };
    std::vector<std::string> log;
    auto& journal = menu->AddComponent<Journal>();
    journal.log = &log;
    auto& spawner = menu->AddComponent<Spawner>();
    spawner.journal = &journal;
    scene.Find("Play")->GetComponent<Button>()->Clicked.Add(&spawner, &Spawner::OnClicked);

    // 1/50 s frames: one physics step each.
    std::istringstream in("1 down 270 480\n1 up 270 480\n");
    platform::HeadlessInput input(platform::InputScript::Parse(in, "test"));
    core::FrameLoop loop(scene);
    UiSystem ui(scene);
    loop.AddSystem(input);
    loop.AddSystem(ui);
    for (int i = 0; i < 3; ++i) {
        loop.RunFrame(0.02f);
    }
    // The click of frame 1 falls between that frame's fixed and update entries. The object it
    // creates logs its start in frame 2, ahead of that frame's physics step.
    const std::vector<std::string> expected = {"fixed 0",  "update 0", "fixed 1", "click 1",
                                               "update 1", "start 2",  "fixed 2", "update 2"};
    EXPECT_EQ(log, expected);
}

}  // namespace
}  // namespace engine::ui
