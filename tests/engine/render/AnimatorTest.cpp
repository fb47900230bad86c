/*
 * Drives an Animator through a real scene and frame loop, then reads back what it did to the
 * object's scale, the drawables' colours and whether they are enabled. The fixture builds a star
 * with a glowing child. Its tests choose a state with Play or set a bound parameter, run frames of
 * fixed length and compare the result with values worked out by hand. The last test builds the
 * animator from a JSON template instead and changes the shared resource roots while it runs.
 */
#include <gtest/gtest.h>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/assets/Instantiate.h"
#include "engine/assets/Resources.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/render/Animator.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RegisterRenderComponents.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/TempDir.h"

namespace engine::render {
namespace {

using core::GameObject;

// Ten frames make one second, the whole duration of the "Effect" state.
constexpr float kDt = 0.1f;

// A star: the animator on the root, drawables on the root and on a child.
class AnimatorTest : public ::testing::Test {
protected:
    // A base scale of 2 rather than 1 shows that animated scales multiply the object's own scale
    // instead of replacing it. The star is inactive while the animator is added and filled in, so
    // it becomes active with its states already in place.
    AnimatorTest() {
        star.GetTransform().SetLocalScale(glm::vec3(2.0f));
        star.SetActive(false);
        animator = &star.AddComponent<Animator>();
        animator->states = {
            {.name = "Effect",
             .duration = 1.0f,
             .animateScale = true,
             .scaleFrom = glm::vec3(1.0f),
             .scaleTo = glm::vec3(2.0f, 3.0f, 1.0f),
             .animateColor = true,
             .colorFrom = {1.0f, 1.0f, 1.0f, 1.0f},
             .colorTo = {1.0f, 0.0f, 0.5f, 0.0f}},
            {.name = "Disabled", .visible = false},
        };
        star.SetActive(true);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            loop.RunFrame(kDt);
        }
    }

    // The order of these members matters: each initialiser uses the ones above it, and both
    // drawables exist before the constructor body adds the animator.
    core::Scene scene;
    core::FrameLoop loop{scene};
    GameObject& star = scene.CreateGameObject("Star");
    MeshRenderer& body = star.AddComponent<MeshRenderer>();
    MeshRenderer& glow =
        scene.CreateGameObject("Glow", &star.GetTransform()).AddComponent<MeshRenderer>();
    Animator* animator = nullptr;
};

TEST_F(AnimatorTest, BoundParameterScalesTheBaseScale) {
    // A value of 0.5 lies halfway from 1 to 2, a factor of 1.5, so x becomes 2 * 1.5 = 3 while y
    // and z keep the base 2.
    animator->bindings = {{.parameter = "Size", .property = "scaleX", .from = 1.0f, .to = 2.0f}};
    animator->SetFloat("Size", 0.5f);
    Frames(1);
    EXPECT_EQ(star.GetTransform().LocalScale(), glm::vec3(3.0f, 2.0f, 2.0f));
    EXPECT_FLOAT_EQ(animator->GetFloat("Size"), 0.5f);
    // A parameter that was never set reads as 0.
    EXPECT_FLOAT_EQ(animator->GetFloat("Other"), 0.0f);
}

TEST_F(AnimatorTest, StateEasesScaleAndColourToItsEndValuesAndHoldsThem) {
    animator->Play("Effect");
    Frames(5);
    EXPECT_EQ(animator->CurrentState(), "Effect");
    EXPECT_NEAR(animator->StateTime(), 0.5f, 1e-5f);
    // Smooth step of 0.5 is 0.5: halfway between the ends.
    const glm::vec3 half = star.GetTransform().LocalScale();
    EXPECT_NEAR(half.x, 2.0f * 1.5f, 1e-4f);
    EXPECT_NEAR(half.y, 2.0f * 2.0f, 1e-4f);
    EXPECT_NEAR(glow.Color().g, 0.5f, 1e-4f);
    EXPECT_NEAR(body.Color().a, 0.5f, 1e-4f);

    // Fifteen frames would make 1.5 s, but the time stops at the duration of 1 s. The scale ends
    // at the base 2 times (2, 3, 1).
    Frames(10);
    EXPECT_FLOAT_EQ(animator->StateTime(), 1.0f);
    EXPECT_EQ(star.GetTransform().LocalScale(), glm::vec3(4.0f, 6.0f, 2.0f));
    EXPECT_EQ(glow.Color(), glm::vec4(1.0f, 0.0f, 0.5f, 0.0f));
    EXPECT_EQ(body.Color(), glm::vec4(1.0f, 0.0f, 0.5f, 0.0f));

    animator->Play("Effect");  // again: from the start
    EXPECT_EQ(animator->StateTime(), 0.0f);
    Frames(5);
    // The factor applies to the base scale, not to the 4 left by the first run, which would give 6
    // here.
    EXPECT_NEAR(star.GetTransform().LocalScale().x, 2.0f * 1.5f, 1e-4f);
}

TEST_F(AnimatorTest, InvisibleStateDisablesTheDrawablesOfObjectAndChildren) {
    animator->Play("Disabled");
    Frames(1);
    EXPECT_FALSE(body.Enabled());
    EXPECT_FALSE(glow.Enabled());
    animator->Play("Effect");
    Frames(1);
    EXPECT_TRUE(body.Enabled());
    EXPECT_TRUE(glow.Enabled());
}

TEST_F(AnimatorTest, UnknownStateWarnsAndKeepsTheCurrentOne) {
    animator->Play("Effect");
    Frames(2);
    // Capturing starts after the valid Play, so the warning can only come from the calls below.
    core::LogCapture log;
    animator->Play("Sparkle");
    EXPECT_TRUE(log.Contains(core::LogLevel::Warning, "\"Star\": no state \"Sparkle\""));
    EXPECT_EQ(animator->CurrentState(), "Effect");
    EXPECT_NEAR(animator->StateTime(), 0.2f, 1e-5f);
}

TEST_F(AnimatorTest, SteadyAnimationAllocatesNothing) {
    animator->states.push_back({.name = "Twinkle", .loop = true, .pulse = 0.2f});
    animator->bindings = {{.parameter = "Size", .property = "scale"},
                          {.parameter = "Glow", .property = "alpha"}};
    animator->SetFloat("Size", 1.0f);
    animator->SetFloat("Glow", 0.5f);
    animator->Play("Twinkle");
    // Two frames run before counting starts, so that one-time allocations on the first frames stay
    // out of the count.
    Frames(2);
    floerunner::testing::AllocationCounter counter;
    Frames(100);
    EXPECT_EQ(counter.Count(), 0u);
}

TEST(AnimatorTemplateTest, TemplateSetsStatesBindingsDefaultStateAndParameters) {
    // Component types are registered before the template that names "Animator" is loaded.
    RegisterRenderComponents();
    floerunner::testing::TempDir root;
    root.Write("Ship.json", R"({
      "name": "Ship",
      "components": [{
        "type": "Animator",
        "states": [{"name": "Idle", "loop": true, "pulse": 0.1, "pulseSpeed": 2}],
        "bindings": [{"parameter": "Size", "property": "scaleX", "from": 1, "to": 3}],
        "defaultState": "Idle",
        "parameters": [{"name": "Size", "value": 0.25}]
      }]
    })");
    assets::Resources::SetRoots(root.Path());
    core::Scene scene;
    core::FrameLoop loop(scene);
    GameObject& ship = assets::Instantiate(scene, assets::Resources::LoadTemplate("Ship"));
    const Animator& animator = *ship.GetComponent<Animator>();
    // The default state is already current before any frame has run.
    EXPECT_EQ(animator.CurrentState(), "Idle");
    EXPECT_FLOAT_EQ(animator.GetFloat("Size"), 0.25f);
    EXPECT_FLOAT_EQ(animator.states[0].pulseSpeed, 2.0f);

    loop.RunFrame(0.125f);  // a quarter of a pulse cycle: the peak, 1 + 0.1
    // Size 0.25 between 1 and 3 gives 1.5 on x, and the pulse multiplies it by 1.1. On y only the
    // pulse acts.
    EXPECT_NEAR(ship.GetTransform().LocalScale().x, 1.5f * 1.1f, 1e-5f);
    EXPECT_NEAR(ship.GetTransform().LocalScale().y, 1.1f, 1e-5f);
    // The roots are shared by the whole program, so they are set back before the temporary folder
    // goes away.
    assets::Resources::SetRoots("assets");
}

}  // namespace
}  // namespace engine::render
