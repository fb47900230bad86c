/*
 * Checks fades of a canvas group's alpha by stepping a frame loop in tenths of a second and
 * comparing the value after a known number of frames. The stage ties scene, loop, tweens and group
 * together; a test creates tweens on it, runs frames and reads the result.
 */
#include "engine/ui/Fade.h"

#include <gtest/gtest.h>

#include <glm/vec3.hpp>

#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"

namespace engine::ui {
namespace {

using tween::Tween;

// A panel with a canvas group, stepped in frames of 0.1 s by a loop that runs the tweens.
struct FadeStage {
    core::Scene scene;
    // Members are built in the order they are declared, so the scene must stay above the loop that
    // takes it.
    core::FrameLoop loop{scene};
    tween::Tweens tweens;
    core::GameObject& panel = scene.CreateGameObject("Panel");
    CanvasGroup& group = panel.AddComponent<CanvasGroup>();

    FadeStage() { loop.AddSystem(tweens); }
    void Run(int frames) {
        for (int i = 0; i < frames; ++i) {
            loop.RunFrame(0.1f);
        }
    }
};

TEST(Fade, RunsTheAlphaFromWhereItIsWhenItStartsToTheEndExactly) {
    FadeStage stage;
    int completions = 0;
    FadeTo(stage.tweens, stage.group, 0.0f, 1.0f).Delay(0.2f).OnComplete([&] { ++completions; });
    stage.group.SetAlpha(0.6f);  // after the fade was made
    stage.Run(2);
    EXPECT_EQ(stage.group.Alpha(), 0.6f);
    stage.Run(5);
    // Two frames used up the delay, so five more are half of the one-second fade: 0.6 * 0.5 = 0.3.
    // The start is the 0.6 set after the fade was made.
    EXPECT_FLOAT_EQ(stage.group.Alpha(), 0.3f);
    stage.Run(5);
    EXPECT_EQ(stage.group.Alpha(), 0.0f);
    EXPECT_EQ(completions, 1);
}

TEST(Fade, AlphaAndScaleOnOneObjectRunTogether) {
    FadeStage stage;
    core::Transform& transform = stage.panel.GetTransform();
    transform.SetLocalScale(glm::vec3(1.0f, 5.0f, 7.0f));  // from x, on all three axes
    FadeTo(stage.tweens, stage.group, 0.0f, 1.0f);
    tween::ScaleTo(stage.tweens, transform, 2.0f, 0.5f);

    stage.Run(2);
    EXPECT_FLOAT_EQ(stage.group.Alpha(), 0.8f);
    // 0.2 s of 0.5 s is 0.4 of the way from x = 1 to 2, so y is 1.4; started from its own 5 it
    // would be 3.8.
    EXPECT_FLOAT_EQ(transform.LocalScale().y, 1.4f);
    stage.Run(3);
    EXPECT_FLOAT_EQ(stage.group.Alpha(), 0.5f);
    EXPECT_EQ(transform.LocalScale(), glm::vec3(2.0f));
    stage.Run(5);
    EXPECT_EQ(stage.group.Alpha(), 0.0f);
    EXPECT_EQ(transform.LocalScale(), glm::vec3(2.0f));
}

TEST(Fade, BelongsToTheGroupNotToItsObject) {
    struct Case {
        const char* name;
        bool destroyGroup;  // otherwise cancel the group's tweens
    };
    const Case cases[] = {{"group destroyed", true}, {"group's tweens cancelled", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FadeStage stage;
        int completions = 0;
        Tween fade = FadeTo(stage.tweens, stage.group, 0.0f, 1.0f).OnComplete([&] {
            ADD_FAILURE() << "a stopped fade completed";
        });
        Tween scale =
            tween::ScaleTo(stage.tweens, stage.panel.GetTransform(), 2.0f, 1.0f).OnComplete([&] {
                ++completions;
            });
        stage.Run(3);
        if (c.destroyGroup) {
            stage.scene.Destroy(stage.group);
        } else {
            stage.tweens.Cancel(stage.group);
        }
        // Ten more frames take the scale tween past its one second, so it must finish although the
        // fade on the same object was stopped.
        stage.Run(10);

        EXPECT_FALSE(fade.Active());
        EXPECT_FALSE(scale.Active());
        EXPECT_EQ(stage.panel.GetTransform().LocalScale(), glm::vec3(2.0f));
        EXPECT_EQ(completions, 1);
        // A cancelled fade leaves the alpha where 0.3 s had brought it, 1 - 0.3 = 0.7. The group
        // is read in this case alone, as the other one has destroyed it.
        if (!c.destroyGroup) {
            EXPECT_FLOAT_EQ(stage.group.Alpha(), 0.7f);
        }
    }
}

}  // namespace
}  // namespace engine::ui
