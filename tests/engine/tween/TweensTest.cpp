/*
 * Runs tweens through a frame loop in 0.1 s frames and checks when they start, what they write and
 * how they end. A tween is made with an owner, a getter, a setter, a target and a duration. Once
 * its delay is over, its start callback runs, the getter is read once, the setter is called in
 * each step and the completion callback follows the last step. Tweens step in the order they were
 * made, so a later one overwrites an earlier one on the same value. Cancelling a tween or
 * destroying its owner drops it without completing it.
 */
#include "engine/tween/Tweens.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/math/Rotation.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tween.h"
#include "tests/support/AllocationCounter.h"

namespace engine::tween {
namespace {

using core::FrameLoop;
using core::GameObject;
using core::Scene;
using floerunner::testing::AllocationCounter;

// Frames of 0.1 s: frame k (counted from 0) ends (k + 1) / 10 s after the start.
constexpr float kFrame = 0.1f;

// A component with one number to tween, which owns its tweens.
struct Gauge : core::Component {
    float level = 1.0f;
};

// The lambdas keep a reference to the gauge, and the gauge is also the owner. The tween is dropped
// when its owner goes, so the reference is not used after that.
Tween Fill(Tweens& tweens, Gauge& gauge, float to, float duration) {
    return tweens.To(
        gauge, [&gauge] { return gauge.level; }, [&gauge](float level) { gauge.level = level; }, to,
        duration);
}

// A scene with one panel (a gauge on an object) and a frame loop that runs the tweens.
struct Stage {
    // Later members are built from earlier ones: the loop from the scene, the panel in the scene,
    // the gauge on the panel. Moving one ahead of what it uses would read an object that does not
    // exist yet.
    Scene scene;
    FrameLoop loop{scene};
    Tweens tweens;
    GameObject& panel = scene.CreateGameObject("Panel");
    Gauge& gauge = panel.AddComponent<Gauge>();

    Stage() { loop.AddSystem(tweens); }
    void Run(int frames) {
        for (int i = 0; i < frames; ++i) {
            loop.RunFrame(kFrame);
        }
    }
    // Frame being run (inside a callback) or about to run.
    int Frame() const { return loop.FrameCount(); }
};

TEST(Tweens, StartsAfterTheDelayAndEndsExactlyAfterTheDuration) {
    struct Case {
        float delay;
        float duration;
        int startFrame;
        int completeFrame;
    };
    const Case cases[] = {
        {0.0f, 1.0f, 0, 9},   // 10 frames make the second
        {0.3f, 1.0f, 2, 12},  // starts as the third frame ends at 0.3 s, ends at 1.3 s
        {0.3f, 0.0f, 2, 2},   // no duration: ends in the frame it starts
        {0.0f, 0.0f, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "delay " << c.delay << ", duration " << c.duration);
        Stage stage;
        std::vector<int> starts;
        std::vector<int> completions;
        Tween tween = Fill(stage.tweens, stage.gauge, 0.25f, c.duration)
                          .Delay(c.delay)
                          .OnStart([&] { starts.push_back(stage.Frame()); })
                          .OnComplete([&] {
                              completions.push_back(stage.Frame());
                              // The target must already be set, to the exact value, when the
                              // completion callback runs.
                              EXPECT_EQ(stage.gauge.level, 0.25f);
                          });

        // The frames expected so far: an empty list before the event, one entry from then on.
        // Comparing whole lists catches a callback that comes early, late or twice.
        const auto once = [](bool happened, int frame) {
            return happened ? std::vector<int>{frame} : std::vector<int>{};
        };
        // Five frames past the end show that nothing fires again.
        for (int frame = 0; frame <= c.completeFrame + 5; ++frame) {
            stage.Run(1);
            SCOPED_TRACE(testing::Message() << "after frame " << frame);
            ASSERT_EQ(starts, once(frame >= c.startFrame, c.startFrame));
            ASSERT_EQ(completions, once(frame >= c.completeFrame, c.completeFrame));
            ASSERT_EQ(tween.Active(), frame < c.completeFrame);
            if (frame < c.startFrame) {
                ASSERT_EQ(stage.gauge.level, 1.0f);
            }
        }
        EXPECT_EQ(stage.gauge.level, 0.25f);
        EXPECT_EQ(stage.tweens.ActiveCount(), 0);
    }
}

TEST(Tweens, ReadsTheStartValueWhenItStartsAfterTheStartCallback) {
    Stage stage;
    // Frame 1 ends at 0.2 s, just as the delay does. The callback sees 0.6 and changes it to 0.8,
    // and the getter is read after that, so the tween goes from 0.8 to 0. Five frames later it is
    // half way, at 0.4.
    Fill(stage.tweens, stage.gauge, 0.0f, 1.0f).Delay(0.2f).OnStart([&] {
        EXPECT_EQ(stage.gauge.level, 0.6f);
        stage.gauge.level = 0.8f;
    });
    stage.gauge.level = 0.6f;  // after the tween was made: still not where it starts from
    stage.Run(2);              // starts at 0.2 s
    EXPECT_FLOAT_EQ(stage.gauge.level, 0.8f);
    stage.Run(5);  // half way
    EXPECT_FLOAT_EQ(stage.gauge.level, 0.4f);
}

TEST(Tweens, RunsAnyValueThroughItsGetterOnceAndItsSetterEveryStep) {
    Stage stage;
    core::Transform& transform = stage.panel.GetTransform();
    int reads = 0;
    std::vector<glm::vec3> steps;
    stage.tweens
        .To(
            stage.panel,
            [&] {
                ++reads;
                return transform.LocalPosition();
            },
            [&](const glm::vec3& position) {
                steps.push_back(position);
                transform.SetLocalPosition(position);
            },
            {2.0f, 4.0f, -6.0f}, 0.4f)
        .OnStart([&] { transform.SetLocalPosition(glm::vec3(1.0f, 0.0f, 2.0f)); });

    // Two of the four frames make t = 0.5. The start callback has moved the object to (1, 0, 2)
    // before the getter is read, so half way to (2, 4, -6) is (1.5, 2, -2).
    stage.Run(2);
    EXPECT_EQ(reads, 1);
    ASSERT_EQ(steps.size(), 2u);
    EXPECT_FLOAT_EQ(steps[1].x, 1.5f);  // half way from (1, 0, 2)
    EXPECT_FLOAT_EQ(steps[1].y, 2.0f);
    EXPECT_FLOAT_EQ(steps[1].z, -2.0f);
    stage.Run(5);
    EXPECT_EQ(reads, 1);
    EXPECT_EQ(steps.size(), 4u);  // none after the end
    // An exact comparison: the last step has to hand over the target itself and not a blend that
    // comes close to it.
    EXPECT_EQ(transform.LocalPosition(), glm::vec3(2.0f, 4.0f, -6.0f));
}

TEST(Tweens, EasesOutWhenAsked) {
    Stage stage;
    ScaleTo(stage.tweens, stage.panel.GetTransform(), 3.0f, 1.0f).Ease(Easing::OutQuad);
    stage.Run(5);  // t = 0.5 blends by 0.75: 1 + 2 * 0.75
    EXPECT_FLOAT_EQ(stage.panel.GetTransform().LocalScale().x, 2.5f);
    EXPECT_FLOAT_EQ(stage.panel.GetTransform().LocalScale().z, 2.5f);
}

TEST(Tweens, ScaleStartsFromXOnAllThreeAxes) {
    Stage stage;
    core::Transform& transform = stage.panel.GetTransform();
    transform.SetLocalScale(glm::vec3(1.0f, 5.0f, 7.0f));
    ScaleTo(stage.tweens, transform, 2.0f, 0.5f);

    // The start is x = 1, and 0.2 s of 0.5 s is t = 0.4, so all axes go to 1 + 0.4 = 1.4. Y leaves
    // its 5 in the first step instead of moving gradually from there.
    stage.Run(2);
    EXPECT_FLOAT_EQ(transform.LocalScale().y, 1.4f);
    stage.Run(3);
    EXPECT_EQ(transform.LocalScale(), glm::vec3(2.0f));
}

TEST(Tweens, OfTwoTweensOnOneValueTheOneMadeLaterWinsWhileItRuns) {
    Stage stage;
    stage.gauge.level = 0.5f;
    Fill(stage.tweens, stage.gauge, 0.0f, 1.0f);  // from 0.5
    Fill(stage.tweens, stage.gauge, 1.0f, 0.5f);  // starts after the first one's step: from 0.45

    stage.Run(1);
    // The first tween writes 0.45, which the second reads as its start. It then steps 0.1 s of 0.5
    // s, a fifth of the remaining 0.55, and ends the frame at 0.56.
    EXPECT_FLOAT_EQ(stage.gauge.level, 0.45f + 0.55f * 0.2f);
    stage.Run(4);
    EXPECT_EQ(stage.gauge.level, 1.0f);
    stage.Run(1);  // the first one alone again, at 0.6 s
    // The first tween kept running underneath from its own start value: 0.5 * (1 - 0.6) = 0.2. The
    // value therefore drops from 1 to 0.2 in the frame after the second one ends.
    EXPECT_FLOAT_EQ(stage.gauge.level, 0.2f);
    stage.Run(4);
    EXPECT_EQ(stage.gauge.level, 0.0f);
}

TEST(Tweens, RotationTurnsTheShortWay) {
    Stage stage;
    core::Transform& transform = stage.panel.GetTransform();
    transform.SetLocalEulerAngles(glm::vec3(0.0f, 350.0f, 0.0f));
    // From 350 to 10 degrees the short way is 20 degrees through 0, so the angle to the identity
    // falls from 10 to 0 and rises to 10 again.
    RotateTo(stage.tweens, transform, glm::vec3(0.0f, 10.0f, 0.0f), 1.0f);

    const glm::quat identity(1.0f, 0.0f, 0.0f, 0.0f);
    for (int frame = 0; frame < 10; ++frame) {
        stage.Run(1);
        // The long way would pass 180 degrees from the identity.
        EXPECT_LE(math::Angle(transform.LocalRotation(), identity), 10.01f) << "frame " << frame;
        // Frame 4 ends at 0.5 s, half way, where the rotation passes through the identity.
        if (frame == 4) {
            EXPECT_NEAR(math::Angle(transform.LocalRotation(), identity), 0.0f, 0.01f);
        }
    }
    EXPECT_EQ(transform.LocalRotation(), glm::normalize(math::Euler(0.0f, 10.0f, 0.0f)));
}

TEST(Tweens, DropsTheTweensOfADestroyedOwnerWithoutCallbacks) {
    struct Case {
        std::string name;
        float delay;
        int framesBeforeDestroy;
        bool started;
    };
    const Case cases[] = {
        {"during the delay", 0.5f, 2, false},
        {"while running", 0.0f, 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Stage stage;
        int starts = 0;
        int completions = 0;
        // One tween is owned through the gauge and the other made through the transform.
        // Destroying the panel has to end both.
        Tween level = Fill(stage.tweens, stage.gauge, 0.0f, 1.0f)
                          .Delay(c.delay)
                          .OnStart([&] { ++starts; })
                          .OnComplete([&] { ++completions; });
        Tween scale = ScaleTo(stage.tweens, stage.panel.GetTransform(), 2.0f, 1.0f)
                          .Delay(c.delay)
                          .OnStart([&] { ++starts; })
                          .OnComplete([&] { ++completions; });
        stage.Run(c.framesBeforeDestroy);
        stage.scene.Destroy(stage.panel);  // freed at the end of the next frame
        // Twenty frames would be enough for the longest case to finish (0.5 s delay and 1 s
        // duration), so callbacks that stay silent were dropped and not just still waiting.
        stage.Run(20);

        // In the first case the panel is gone at 0.3 s, before the 0.5 s delay ends, so neither
        // tween starts. In the second both started in frame 0, and destroying the panel does not
        // take that back.
        EXPECT_EQ(starts, c.started ? 2 : 0);
        EXPECT_EQ(completions, 0);
        EXPECT_FALSE(level.Active());
        EXPECT_FALSE(scale.Active());
        EXPECT_EQ(stage.tweens.ActiveCount(), 0);
    }
}

TEST(Tweens, TheOwnerDecidesWhenATweenGoesNotWhereItsValueLives) {
    // A mover component owns a tween of its object's position: removing the component stops the
    // tween, although the transform it moves is still there.
    Stage stage;
    core::Transform& transform = stage.panel.GetTransform();
    Gauge& mover = stage.panel.AddComponent<Gauge>();
    int steps = 0;
    int completions = 0;
    Tween move = stage.tweens
                     .To(
                         mover, [&] { return transform.LocalPosition(); },
                         [&](const glm::vec3& position) {
                             ++steps;
                             transform.SetLocalPosition(position);
                         },
                         {10.0f, 0.0f, 0.0f}, 1.0f)
                     .OnComplete([&] { ++completions; });
    Tween scale = ScaleTo(stage.tweens, transform, 2.0f, 1.0f).OnComplete([&] { ++completions; });

    stage.Run(3);
    stage.scene.Destroy(mover);  // freed at the end of the next frame, which still steps it
    stage.Run(1);
    const glm::vec3 stopped = transform.LocalPosition();
    stage.Run(10);

    // Three frames plus the one in which the mover is freed make four steps, which leave x at 10 *
    // 0.4 = 4. The scale tween does not belong to the mover and runs on to its end.
    EXPECT_EQ(steps, 4);
    EXPECT_FLOAT_EQ(stopped.x, 4.0f);
    EXPECT_EQ(transform.LocalPosition(), stopped);
    EXPECT_FALSE(move.Active());
    EXPECT_FALSE(scale.Active());
    EXPECT_EQ(transform.LocalScale(), glm::vec3(2.0f));
    EXPECT_EQ(completions, 1);  // the scale's
}

TEST(Tweens, CancelStopsWhereItIsWithoutCompleting) {
    Stage stage;
    core::Transform& transform = stage.panel.GetTransform();
    GameObject& other = stage.scene.CreateGameObject("Other");
    Gauge& otherGauge = other.AddComponent<Gauge>();
    int completions = 0;
    auto count = [&] { ++completions; };
    Tween level = Fill(stage.tweens, stage.gauge, 0.0f, 1.0f).OnComplete(count);
    ScaleTo(stage.tweens, transform, 2.0f, 1.0f).OnComplete(count);
    RotateTo(stage.tweens, transform, glm::vec3(0.0f, 90.0f, 0.0f), 1.0f).OnComplete(count);
    Fill(stage.tweens, otherGauge, 0.0f, 1.0f).OnComplete(count);
    // This one counts its start in the shared counter, so a start after the cancel would turn the
    // expected 1 into 2. Its delay of 0.8 s is still running when it is cancelled at 0.5 s.
    Tween late = ScaleTo(stage.tweens, other.GetTransform(), 2.0f, 1.0f).Delay(0.8f).OnStart(count);

    stage.Run(5);
    level.Cancel();
    stage.tweens.Cancel(stage.panel);  // the transform's tweens, not the gauge's
    late.Cancel();                     // before its start
    const glm::quat turned = transform.LocalRotation();
    stage.Run(10);

    // The cancelled values stay where half the duration had brought them: 0.5 for the level and
    // 1.5 for the scale. Cancelling neither returns to the start nor jumps to the target.
    EXPECT_FLOAT_EQ(stage.gauge.level, 0.5f);
    EXPECT_FLOAT_EQ(transform.LocalScale().x, 1.5f);
    EXPECT_EQ(transform.LocalRotation(), turned);
    EXPECT_EQ(other.GetTransform().LocalScale(), glm::vec3(1.0f));
    EXPECT_EQ(otherGauge.level, 0.0f);  // another owner: not cancelled
    EXPECT_EQ(completions, 1);

    // Cancelling an owner without tweens, or through a handle whose tween has ended, changes
    // nothing.
    stage.tweens.Cancel(otherGauge);  // nothing left to cancel: no effect
    level.Cancel();
    EXPECT_EQ(stage.tweens.ActiveCount(), 0);
}

TEST(Tweens, ACallbackMayStartATweenThatStepsFromTheNextFrame) {
    Stage stage;
    Tween next;
    Fill(stage.tweens, stage.gauge, 0.0f, 0.2f).OnComplete([&] {
        next = Fill(stage.tweens, stage.gauge, 1.0f, 0.2f);
    });
    stage.Run(2);  // completes in frame 1
    // Were the new tween stepped in the frame that made it, the level would already be 0.5 here.
    EXPECT_EQ(stage.gauge.level, 0.0f);
    EXPECT_TRUE(next.Active());
    stage.Run(1);
    EXPECT_FLOAT_EQ(stage.gauge.level, 0.5f);
    stage.Run(1);
    EXPECT_EQ(stage.gauge.level, 1.0f);
    EXPECT_FALSE(next.Active());
}

TEST(Tweens, ASetterMayStartATweenThatStepsFromTheNextFrame) {
    // A new tween may move the records while the setter that made it is being called.
    Stage stage;
    Gauge& spare = stage.panel.AddComponent<Gauge>();
    std::vector<Tween> made;
    stage.tweens.To(
        stage.gauge, [&] { return stage.gauge.level; },
        [&](float level) {
            stage.gauge.level = level;
            // The setter runs once in each of the two frames, so two tweens on the spare gauge are
            // made during stepping. The records behind the running tween may move at that moment,
            // and its last step must still arrive.
            made.push_back(Fill(stage.tweens, spare, 0.0f, 10.0f));
        },
        0.0f, 0.2f);
    stage.Run(2);
    EXPECT_EQ(stage.gauge.level, 0.0f);
    ASSERT_EQ(made.size(), 2u);
    // The tween made in frame 0 steps in frame 1 by 0.1 s of 10 s, from 1 to 0.99. The one made in
    // frame 1 has not stepped yet, and the one that made them is finished, which leaves two
    // active.
    EXPECT_FLOAT_EQ(spare.level, 0.99f);  // one step of the first, none of the second
    EXPECT_EQ(stage.tweens.ActiveCount(), 2);
}

TEST(Tweens, CurrentIsWhatWasSetUntilItGoes) {
    {
        Tweens tweens;
        Tweens::SetCurrent(&tweens);
        EXPECT_EQ(Tweens::Current(), &tweens);
    }
    // The destructor has to clear the current pointer, or it would go on pointing at a destroyed
    // object.
    EXPECT_EQ(Tweens::Current(), nullptr);
}

TEST(Tweens, SteadyFramesWithRunningTweensAllocateNothing) {
    constexpr int kPanels = 100;
    Stage stage;
    for (int i = 0; i < kPanels; ++i) {
        GameObject& panel = stage.scene.CreateGameObject("Panel " + std::to_string(i));
        core::Transform& transform = panel.GetTransform();
        // Durations of 100 s outlast the roughly 10 s this test runs, so these four tweens per
        // panel stay active throughout.
        Fill(stage.tweens, panel.AddComponent<Gauge>(), 0.0f, 100.0f).OnComplete([] {});
        ScaleTo(stage.tweens, transform, 2.0f, 100.0f).Ease(Easing::OutQuad);
        RotateTo(stage.tweens, transform, glm::vec3(0.0f, 90.0f, 0.0f), 100.0f);
        stage.tweens.To(
            panel, [&transform] { return transform.LocalPosition(); },
            [&transform](const glm::vec3& p) { transform.SetLocalPosition(p); },
            {0.0f, 0.0f, 50.0f}, 100.0f);
    }
    // Short ones finish during the counted frames: removing them must not allocate either.
    Fill(stage.tweens, stage.gauge, 0.0f, 1.0f).OnComplete([] {});
    // The first frames read the start values before counting begins. The 1 s tween is still
    // running after these 0.3 s and ends among the counted frames.
    stage.Run(3);

    AllocationCounter counter;
    stage.Run(100);
    // Read before the checks below, so whatever the test framework allocates for them is not
    // counted.
    const std::size_t allocations = counter.Count();

    EXPECT_EQ(allocations, 0u);
    EXPECT_EQ(stage.gauge.level, 0.0f);
    EXPECT_EQ(stage.tweens.ActiveCount(), 4 * kPanels);
}

}  // namespace
}  // namespace engine::tween
