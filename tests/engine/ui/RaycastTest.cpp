/*
 * Checks which elements lie under a screen point, in what order they are reported, and which of
 * them takes a press. The fixture builds canvases of centred squares that overlap at the screen's
 * centre, so the order and the filters alone decide the result. Some tests ask RaycastAll
 * directly; the last also sends pointer events through the global input state and the UI system's
 * dispatch to see whether a button is clicked.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Scene.h"
#include "engine/platform/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace engine::ui {
namespace {

using core::GameObject;
using platform::InputEvent;

// On the default 540 x 960 screen (half a pixel per layout unit), every element is a centred
// square; the screen's centre (270, 480) is inside all of them.
class RaycastTest : public ::testing::Test {
protected:
    GameObject& MakeCanvas(int sortOrder) {
        GameObject& object = scene.CreateGameObject("Canvas");
        object.AddComponent<Canvas>().SetSortOrder(sortOrder);
        return object;
    }
    GameObject& Element(const char* name, GameObject& parent, float size = 200.0f) {
        GameObject& object = scene.CreateGameObject(name, &parent.GetTransform());
        object.AddComponent<RectTransform>().SetSizeDelta({size, size});
        object.AddComponent<Image>();
        return object;
    }
    // One frame of input: the pointer goes down and/or up at (x, y), bottom-left origin.
    void Frame(bool down, bool up, glm::vec2 at) {
        auto& input = platform::Input::State();
        input.BeginFrame();
        // Input events count y from the top of the screen, while the tests and RaycastAll count
        // from the bottom.
        const float y = 960.0f - at.y;
        if (down) {
            input.Apply(InputEvent{frame, InputEvent::Kind::Down, at.x, y, {}});
        }
        if (up) {
            input.Apply(InputEvent{frame, InputEvent::Kind::Up, at.x, y, {}});
        }
        // The events must be in the input state before the UI handles the frame. The number goes
        // up after this use, so the UI and the events above share it.
        ui.BeginFrame(frame++);
        ui.DispatchEvents();
    }

    core::Scene scene;
    // Takes the scene, so it must stay declared after it.
    UiSystem ui{scene};
    int frame = 0;
    const glm::vec2 centre{270.0f, 480.0f};
};

TEST_F(RaycastTest, TopmostComesFirst) {
    GameObject& back = MakeCanvas(5);
    GameObject& front = MakeCanvas(9);
    GameObject& later = MakeCanvas(5);
    GameObject& a = Element("A", back);
    GameObject& child = Element("Child", a);
    GameObject& b = Element("B", back);
    GameObject& top = Element("Top", front);
    GameObject& same = Element("Same", later);
    // The higher sort order wins, so Top leads. Between the two canvases of order 5 the later one
    // is in front, and within a canvas a later sibling covers an earlier one and a child its
    // parent, hence B, Child, A.
    const std::vector<GameObject*> expected = {&top, &same, &b, &child, &a};
    EXPECT_EQ(ui.RaycastAll(centre), expected);
}

TEST_F(RaycastTest, OnlyLiveTargetsContainingThePointAreHit) {
    GameObject& canvas = MakeCanvas(0);
    GameObject& big = Element("Big", canvas);          // 100 pixels across
    GameObject& small = Element("Small", canvas, 20);  // 10 pixels across
    Element("NoTarget", canvas).GetComponent<Image>()->SetRaycastTarget(false);
    Element("Disabled", canvas).GetComponent<Image>()->SetEnabled(false);
    GameObject& hidden = Element("Hidden", canvas);
    Element("UnderHidden", hidden);
    // Switching off the parent must also take UnderHidden out of the hits, although that object
    // itself was not switched off.
    hidden.SetActive(false);

    const std::vector<GameObject*> both = {&small, &big};
    EXPECT_EQ(ui.RaycastAll(centre), both);
    const std::vector<GameObject*> edge = {&big};
    // Big reaches 50 pixels from the centre, so this is exactly its bottom-right corner, (320,
    // 430), and the edge counts as inside. One pixel further right misses.
    EXPECT_EQ(ui.RaycastAll(centre + glm::vec2(50, -50)), edge);
    EXPECT_TRUE(ui.RaycastAll(centre + glm::vec2(51, 0)).empty());
}

TEST_F(RaycastTest, GroupThatDoesNotBlockLetsPressesThroughToTheButtonBeneath) {
    GameObject& canvas = MakeCanvas(0);
    GameObject& beneath = Element("Button", canvas);
    auto& button = beneath.AddComponent<Button>();
    GameObject& overlay = Element("Overlay", canvas);
    Element("OverlayChild", overlay);
    auto& group = overlay.AddComponent<CanvasGroup>();
    int clicks = 0;
    struct Counter : core::Component {
        int* count = nullptr;
        void Count() { ++*count; }
    };
    auto& counter = scene.CreateGameObject("Counter").AddComponent<Counter>();
    counter.count = &clicks;
    button.Clicked.Add(&counter, &Counter::Count);

    Frame(true, false, centre);
    Frame(false, true, centre);
    EXPECT_EQ(clicks, 0);  // the overlay took the press
    EXPECT_TRUE(ui.IsPointerOverUi());

    // The group sits on the overlay but must let presses through OverlayChild too, or the child
    // would still cover the button.
    group.SetBlocksRaycasts(false);
    const std::vector<GameObject*> hits = {&beneath};
    EXPECT_EQ(ui.RaycastAll(centre), hits);
    Frame(true, false, centre);
    Frame(false, true, centre);
    EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace engine::ui
