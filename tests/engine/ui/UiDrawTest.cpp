/*
 * Runs the interface from scene objects to the quads and batches handed to the renderer, and
 * checks the built-in sprites they use. Tests build canvases and elements in a scene, let the
 * UiSystem contribute to a FrameData, and compare the result with positions worked out by hand.
 * The screen is 540 x 960, where one layout unit is half a pixel. Contribute appends, so a frame
 * has to be new or cleared before each call. The particle case needs a layout before the
 * simulation step, because the particles appear where their element was placed.
 */
#include <gtest/gtest.h>

#include <string_view>
#include <vector>

#include "engine/core/FrameLoop.h"
#include "engine/core/Scene.h"
#include "engine/platform/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/FrameData.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderList.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprites.h"
#include "engine/ui/UiSystem.h"
#include "tests/support/AllocationCounter.h"

namespace engine::ui {
namespace {

using core::GameObject;
using render::FrameData;
using render::Texture;

// Alpha of the sprite's pixel at (x, y), rows from the top.
int AlphaAt(const Texture& texture, int x, int y) {
    return texture.Pixels()[(std::size_t(y) * texture.Width() + x) * 4 + 3];
}

TEST(SpritesTest, EveryIconIsAWhiteShapeOnTransparent) {
    const std::string_view names[] = {"white",         "circle",     "rounded",     "star",
                                      "gear",          "speaker_on", "speaker_off", "vibration_on",
                                      "vibration_off", "hand",       "penguin"};
    for (std::string_view name : names) {
        const Texture* texture = Sprites::Find(name);
        ASSERT_NE(texture, nullptr) << name;
        // The same pointer again: quads are batched by texture pointer, so a sprite must not be
        // made anew for each lookup.
        EXPECT_EQ(Sprites::Find(name), texture);
        ASSERT_EQ(texture->Width(), Sprites::kSize);
        ASSERT_EQ(texture->Height(), Sprites::kSize);
        int opaque = 0, clear = 0, partial = 0;
        for (int i = 0; i < Sprites::kSize * Sprites::kSize; ++i) {
            // Red stays 255 even where alpha is 0, so filtering across an edge mixes in no dark
            // fringe and a tint shows its true colour.
            EXPECT_EQ(texture->Pixels()[std::size_t(i) * 4], 255);
            const int a = texture->Pixels()[std::size_t(i) * 4 + 3];
            (a == 255 ? opaque : a == 0 ? clear : partial)++;
        }
        EXPECT_GT(opaque, 500) << name;
        // The white sprite is a full square, without clear or half-covered pixels.
        if (name != "white") {
            EXPECT_GT(clear, 500) << name;
            EXPECT_GT(partial, 50) << name;  // anti-aliased edges
        }
    }
    const Texture& circle = *Sprites::Find("circle");
    EXPECT_EQ(AlphaAt(circle, 64, 64), 255);
    EXPECT_EQ(AlphaAt(circle, 0, 0), 0);
    // An unknown name gives null, which a raw image then shows as plain colour.
    EXPECT_EQ(Sprites::Find("nothing"), nullptr);
}

class UiDrawTest : public ::testing::Test {
protected:
    template <class G>
    G& Element(const char* name, GameObject& parent, glm::vec2 position) {
        // The new object is a child of the parent's transform, so it takes its place and group
        // alpha from there. It keeps the default rect of 100 x 100 units, 50 x 50 pixels here,
        // centred in its parent.
        GameObject& object = scene.CreateGameObject(name, &parent.GetTransform());
        object.AddComponent<RectTransform>().SetAnchoredPosition(position);
        return object.AddComponent<G>();
    }

    // Members are built in the order they are declared, so the scene has to stand before the
    // system that is constructed from it.
    core::Scene scene;
    UiSystem ui{scene};
};

TEST_F(UiDrawTest, QuadsComeInDrawingOrderWithGroupAlphaAndBatchesPerTexture) {
    GameObject& front = scene.CreateGameObject("Front");
    // Front is created first but has the higher sort order, so its quad must come last.
    front.AddComponent<Canvas>().SetSortOrder(1);
    GameObject& back = scene.CreateGameObject("Back");
    back.AddComponent<Canvas>();
    front.AddComponent<RawImage>().SetColor({0, 0, 0, 0.5f});  // fills the screen

    Element<RawImage>("Backdrop", back, {0, 0});
    auto& first = Element<Image>("First", back, {-100, 0});
    first.SetSprite("rounded");
    auto& panel = Element<Image>("Panel", back, {100, 0});
    panel.SetSprite("gear");
    // The override wins over the gear, which gives the panel the same texture as First and lets
    // the two share a batch.
    panel.SetOverrideSprite("rounded");
    auto& group = panel.GetGameObject().AddComponent<CanvasGroup>();
    // The group fades the panel and what hangs under it: the star's own 0.8 becomes 0.8 * 0.5 =
    // 0.4.
    group.SetAlpha(0.5f);
    auto& star = Element<Image>("Star", panel.GetGameObject(), {0, 50});
    star.SetSprite("star");
    star.SetColor({1, 0, 0, 0.8f});
    // A disabled component and an inactive object must both give no quad, which leaves five of the
    // seven images.
    Element<Image>("Off", back, {0, 0}).SetEnabled(false);
    Element<Image>("Gone", back, {0, 0}).GetGameObject().SetActive(false);

    FrameData frame;
    ui.Contribute(frame);
    ASSERT_EQ(frame.uiQuads.size(), 5u);
    const render::Texture* rounded = Sprites::Find("rounded");
    struct Expected {
        UiRect rect;
        float alpha;
        const Texture* texture;
    };
    // The canvas centre is (270, 480). First sits at -100 units, so its centre is 270 - 50 = 220
    // and it spans 195 to 245. The star counts from the panel's centre (320, 480), and its 50
    // units up make 25 pixels: 480 to 530.
    const Expected expected[] = {
        {{{245, 455}, {295, 505}}, 1.0f, nullptr},
        {{{195, 455}, {245, 505}}, 1.0f, rounded},
        {{{295, 455}, {345, 505}}, 0.5f, rounded},
        {{{295, 480}, {345, 530}}, 0.4f, Sprites::Find("star")},
        {{{0, 0}, {540, 960}}, 0.5f, nullptr},
    };
    for (std::size_t i = 0; i < 5; ++i) {
        const render::UiQuad& quad = frame.uiQuads[i];
        EXPECT_EQ(quad.min, expected[i].rect.min) << i;
        EXPECT_EQ(quad.max, expected[i].rect.max) << i;
        EXPECT_FLOAT_EQ(quad.color.a, expected[i].alpha) << i;
        EXPECT_EQ(quad.texture, expected[i].texture) << i;
        EXPECT_EQ(quad.uvMin, glm::vec2(0, 0));
        EXPECT_EQ(quad.uvMax, glm::vec2(1, 1));
    }
    EXPECT_EQ(frame.uiQuads[3].color.r, 1.0f);
    ASSERT_EQ(frame.uiBatches.size(), 4u);
    // Only neighbours with the same texture merge. The first and last quads both have none, but
    // stay apart because the others must be drawn between them.
    const int counts[] = {1, 2, 1, 1};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(frame.uiBatches[i].count, counts[i]) << i;
        EXPECT_EQ(frame.uiBatches[i].texture, frame.uiQuads[frame.uiBatches[i].first].texture);
    }

    // Steady frames allocate nothing, once the first has found what the layout visits.
    ui.BeginFrame(0);
    floerunner::testing::AllocationCounter counter;
    for (int i = 0; i < 3; ++i) {
        // Without clearing, every round would add five more quads and the vectors would have to
        // grow.
        frame.uiQuads.clear();
        frame.uiBatches.clear();
        platform::Input::State().BeginFrame();
        ui.BeginFrame(i);
        ui.Contribute(frame);
    }
    EXPECT_EQ(counter.Count(), 0u);
    EXPECT_EQ(frame.uiQuads.size(), 5u);
}

// A raw image is plain colour unless its texture names a sprite, tinted by the colour then.
TEST_F(UiDrawTest, RawImageShowsTheSpriteItsTextureNamesOrPlainColour) {
    GameObject& root = scene.CreateGameObject("Root");
    root.AddComponent<Canvas>();
    auto& image = Element<RawImage>("Badge", root, {0, 0});
    image.SetColor({1, 0.8f, 0.2f, 1});
    const struct {
        const char* texture;
        // The expected texture, where null means a quad of plain colour. A name without a sprite
        // still draws its quad.
        const Texture* drawn;
    } cases[] = {{"", nullptr}, {"penguin", Sprites::Find("penguin")}, {"nothing", nullptr}};
    for (const auto& c : cases) {
        image.SetTexture(c.texture);
        FrameData frame;
        ui.Contribute(frame);
        ASSERT_EQ(frame.uiQuads.size(), 1u) << c.texture;
        EXPECT_EQ(frame.uiQuads[0].texture, c.drawn) << c.texture;
        EXPECT_EQ(frame.uiQuads[0].color, glm::vec4(1, 0.8f, 0.2f, 1)) << c.texture;
    }
}

// A screen-space particle system on an element is drawn with the interface, in the canvas's
// pixels, faded with its groups, and left out of the scene.
TEST_F(UiDrawTest, ScreenSpaceParticlesAreInterfaceQuadsAtTheirElement) {
    GameObject& canvas = scene.CreateGameObject("Canvas");
    canvas.AddComponent<Canvas>();
    canvas.AddComponent<CanvasGroup>().SetAlpha(0.5f);
    GameObject& element = scene.CreateGameObject("Confetti", &canvas.GetTransform());
    auto& rect = element.AddComponent<RectTransform>();
    rect.SetAnchoredPosition({100, -200});
    auto& particles = element.AddComponent<render::ParticleSystem>();
    particles.screenSpace = true;
    // A single burst of five, with no steady emission, speed or fading, makes the count, place,
    // size and alpha of the particles exact.
    particles.emissionRate = 0;
    particles.bursts = {{0.0f, 5}};
    particles.startSpeed = 0;
    particles.startSize = 8;
    particles.fadeOut = false;
    // With a camera present, the empty scene list at the end cannot be put down to a missing one.
    scene.CreateGameObject("Camera").AddComponent<render::Camera>();
    core::FrameLoop loop(scene);
    ui.BeginFrame(0);  // places the element
    // The burst is due at time 0, so this first short step already releases it.
    loop.RunFrame(0.01f);
    ASSERT_EQ(particles.ParticleCount(), 5);

    FrameData frame;
    ui.BeginFrame(1);
    ui.Contribute(frame);
    ASSERT_EQ(frame.uiQuads.size(), 5u);
    // (100, -200) units are (50, -100) pixels from the centre (270, 480), which makes (320, 380).
    const glm::vec2 pivot(rect.WorldPosition());
    // Had the layout never run, pivot and particles could both sit at the origin and the
    // comparison below would pass for nothing.
    EXPECT_NE(pivot, glm::vec2(0));
    for (const render::UiQuad& quad : frame.uiQuads) {
        EXPECT_EQ((quad.min + quad.max) * 0.5f, pivot);
        // The start size counts in screen pixels: 8 stays 8 and is not halved as layout units are.
        EXPECT_EQ(quad.max - quad.min, glm::vec2(8, 8));
        EXPECT_FLOAT_EQ(quad.color.a, 0.5f);
    }
    render::RenderList list;
    FrameData scenery;
    list.Build(scene, 540, 960, 0.0f, scenery);
    // Instances here would mean that the particles are drawn a second time, as part of the scene.
    EXPECT_TRUE(scenery.instances.empty());
}

}  // namespace
}  // namespace engine::ui
