/*
 * Builds the shipped interface in a small scene and measures how it looks: where things lie on
 * screen, how far their colours stand apart and in which order siblings are drawn. The fixture
 * creates the scene and runs a few frames before each test. Tests then look objects up by their
 * path below INTERFACE and compare rectangles, using a text's drawn glyphs rather than its layout
 * box where the position of the words matters.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <glm/vec4.hpp>

#include "engine/assets/Instantiate.h"
#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/Screen.h"
#include "engine/render/FrameData.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "game/ui/CollectEffect.h"
#include "tests/support/GameTest.h"

namespace {

using engine::core::GameObject;
using engine::core::Transform;
using engine::ui::RectTransform;
using engine::ui::Text;
using engine::ui::UiRect;

// The manager refers to the interface by name and the tests search for the same name, so INTERFACE
// must be spelt alike in all of them.
constexpr const char* kScene = R"({"objects": [
  {"name": "GAME MANAGER", "components": [{"type": "GameManager", "_uiManager": {"ref": "INTERFACE"},
    "_playerSettings": {}, "_cameraSettings": {}, "_gameSettings": {}}]},
  {"template": "MainElements/INTERFACE", "name": "INTERFACE"}]})";

// Relative luminance of a colour, and the contrast ratio of two (1 to 21).
float Luminance(const glm::vec4& c) {
    // Alpha plays no part, so callers check opacity separately.
    return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b;
}
float Contrast(const glm::vec4& a, const glm::vec4& b) {
    const float la = Luminance(a);
    const float lb = Luminance(b);
    // Black against white gives 1.05 / 0.05 = 21 and two equal colours give 1. Taking the brighter
    // on top makes the order of the arguments irrelevant.
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

// Strict comparisons: boxes that only share an edge, such as 0 to 10 and 10 to 20, do not overlap.
bool Overlap(const UiRect& a, const UiRect& b) {
    return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

bool Inside(const UiRect& inner, const UiRect& outer) {
    return inner.min.x >= outer.min.x && inner.min.y >= outer.min.y && inner.max.x <= outer.max.x &&
           inner.max.y <= outer.max.y;
}

// The shipped interface, as the game lays it out on the default screen.
class InterfaceLookTest : public floerunner::testing::GameTest {
protected:
    InterfaceLookTest() : GameTest({.shippedAssets = true}) {
        overlay.Write("scenes/Test.json", kScene);
        engine::assets::InstantiateAll(scene,
                                       engine::assets::Resources::LoadTemplate("scenes/Test"));
        for (int i = 0; i < 3; ++i) {
            Frame();
        }
    }

    // Reaches inactive objects too: the counter test finds a Panel that is still hidden.
    GameObject& Object(const std::string& path) {
        const Transform* found = scene.Find("INTERFACE")->GetTransform().Find(path);
        EXPECT_NE(found, nullptr) << path;
        return found->GetGameObject();
    }

    static UiRect RectOf(const GameObject& object) {
        return RectTransform::FrameOf(object).ScreenRect();
    }

    // The screen box of a text's glyphs and their outline.
    static UiRect InkOf(const GameObject& object) {
        engine::render::FrameData frame;
        object.GetComponent<Text>()->AddQuads(RectOf(object), 1.0f, frame);
        EXPECT_FALSE(frame.uiQuads.empty()) << object.Path();
        // The box starts inside out, so the first quad replaces both corners. With no quads it
        // would stay that way, hence the check before.
        UiRect ink{glm::vec2(1e9f), glm::vec2(-1e9f)};
        for (const auto& quad : frame.uiQuads) {
            ink.min = glm::min(ink.min, quad.min);
            ink.max = glm::max(ink.max, quad.max);
        }
        return ink;
    }
};

// Whatever the count grows to, the number starts right of the picture beside it.
TEST_F(InterfaceLookTest, CounterNumbersKeepClearOfTheirBadges) {
    struct Case {
        const char* counter;
        // Added to the total on show: 1, then 99, then 900 read as +1, +100 and +1000.
        int change;
        const char* shown;
    };
    // Each change lands while the one before is still on screen, grown to full size (1 s).
    const Case cases[] = {{"Gain", 1, "+1"},  {"Gain", 99, "+100"},  {"Gain", 900, "+1000"},
                          {"Loss", -1, "-1"}, {"Loss", -99, "-100"}, {"Loss", -900, "-1000"}};
    // Nothing to read before the first change.
    for (const char* counter : {"Gain", "Loss"}) {
        EXPECT_FALSE(Object(std::string(counter) + "/Panel").ActiveInHierarchy()) << counter;
        EXPECT_EQ(Object(std::string(counter) + "/Panel/Number").GetComponent<Text>()->GetText(),
                  "")
            << counter;
    }
    for (const Case& c : cases) {
        GameObject& counter = Object(c.counter);
        counter.GetComponent<FloeRunner::CollectEffect>()->CollectEvent(c.change);
        // 61 frames are just over one second, so the number has finished growing when it is
        // measured.
        for (int i = 0; i < 61; ++i) {
            Frame();
        }
        const std::string panel = std::string(c.counter) + "/Panel";
        GameObject& number = Object(panel + "/Number");
        ASSERT_EQ(number.GetComponent<Text>()->GetText(), c.shown);
        const UiRect badge = RectOf(Object(panel + "/Badge"));
        const UiRect ink = InkOf(number);
        EXPECT_GE(ink.min.x, badge.max.x + 2.0f) << c.shown;
        EXPECT_FALSE(Overlap(ink, badge)) << c.shown;
    }
}

TEST_F(InterfaceLookTest, TitleAndLevelLabelAreCentredAcrossTheScreen) {
    const float centre = float(engine::platform::Screen::Width()) * 0.5f;
    for (const char* label : {"Start/Title", "Start/Level", "Start/Hint"}) {
        const UiRect ink = InkOf(Object(label));
        // The midpoint of the glyphs may be at most 2 units off; a centred box alone would not
        // show that the words inside it are centred.
        EXPECT_NEAR((ink.min.x + ink.max.x) * 0.5f, centre, 2.0f) << label;
    }
    EXPECT_FALSE(Overlap(InkOf(Object("Start/Title")), InkOf(Object("Start/Level"))));
    EXPECT_FALSE(Overlap(InkOf(Object("Start/Title")), RectOf(Object("Settings"))));
}

// White ice and blue sea are behind every label: each carries a dark outline, or sits on an
// opaque backdrop of its own that it stands out from.
TEST_F(InterfaceLookTest, EveryTextStandsOutFromWhiteIce) {
    const glm::vec4 ice(1.0f);
    // A stack of transforms still to visit; starting from the root, the loop works down through
    // the children of each one it takes off.
    std::vector<const Transform*> open{&scene.Find("INTERFACE")->GetTransform()};
    int texts = 0;
    while (!open.empty()) {
        const Transform* at = open.back();
        open.pop_back();
        open.insert(open.end(), at->Children().begin(), at->Children().end());
        const Text* text = at->GetGameObject().GetComponent<Text>();
        if (!text) {
            continue;
        }
        ++texts;
        // Against white, whose luminance is 1, a ratio of 4.5 needs an outline luminance of at
        // most 1.05 / 4.5 - 0.05, about 0.18.
        const bool outlined = text->OutlineColor().a >= 0.5f && text->OutlineWidth() > 0.0f &&
                              Contrast(text->OutlineColor(), ice) >= 4.5f;
        const engine::ui::Image* backdrop =
            at->Parent() ? at->Parent()->GetGameObject().GetComponent<engine::ui::Image>()
                         : nullptr;
        const bool backed = backdrop && backdrop->Color().a >= 0.8f &&
                            Contrast(backdrop->Color(), text->Color()) >= 3.0f;
        EXPECT_TRUE(outlined || backed) << at->GetGameObject().Path();
    }
    // Guards against passing with nothing checked, should the walk find hardly any texts.
    EXPECT_GE(texts, 8);
}

// The confetti of the complete window flies over the count: the count is drawn after it.
TEST_F(InterfaceLookTest, ResultCountIsDrawnAfterTheEndWindows) {
    // The four objects are direct children of INTERFACE, so their sibling indices can be compared.
    // Settings comes after the count and is drawn over it.
    const int result = Object("Result").GetTransform().SiblingIndex();
    EXPECT_GT(result, Object("Complete").GetTransform().SiblingIndex());
    EXPECT_GT(result, Object("Fail").GetTransform().SiblingIndex());
    EXPECT_LT(result, Object("Settings").GetTransform().SiblingIndex());
}

// The white icons sit on dark panels, and the open menu hangs below the gear, not on it.
TEST_F(InterfaceLookTest, SettingsIconsSitOnDarkPanelsClearOfEachOther) {
    const glm::vec4 white(1.0f);
    GameObject& settings = Object("Settings");
    GameObject& content = Object("Settings/Content");
    // The menu is opened directly, without a click on the gear, so that it is measured in its open
    // state.
    content.SetActive(true);
    for (GameObject* panel : {&settings, &content}) {
        const auto* backdrop = panel->GetComponent<engine::ui::Image>();
        ASSERT_NE(backdrop, nullptr) << panel->Path();
        EXPECT_GE(backdrop->Color().a, 0.5f) << panel->Path();
        EXPECT_GE(Contrast(backdrop->Color(), white), 4.5f) << panel->Path();
    }
    const UiRect gearPanel = RectOf(settings);
    EXPECT_TRUE(Inside(RectOf(Object("Settings/Gear")), gearPanel));
    // The menu is a child of the settings panel and yet must lie wholly outside its rectangle.
    EXPECT_FALSE(Overlap(RectOf(content), gearPanel));
    const UiRect sound = RectOf(Object("Settings/Content/Sound"));
    const UiRect vibro = RectOf(Object("Settings/Content/Vibro"));
    EXPECT_TRUE(Inside(sound, RectOf(content)));
    EXPECT_TRUE(Inside(vibro, RectOf(content)));
    EXPECT_FALSE(Overlap(sound, vibro));
}

}  // namespace
