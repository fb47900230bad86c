/*
 * Drives a scene through whole frames and checks which component hooks run, in what order and in
 * which frame. Probes write their hooks into the fixture's journal, a frame of chosen length is
 * run, and Take hands over what was written since the last look. The order within a frame that the
 * tests pin down is input, start, physics steps, update, late update, tweens, rendering and last
 * the freeing of what was destroyed. Frame length decides whether FixedUpdate shows up at all, so
 * it is part of what a test expects.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/FrameLoop.h"
#include "engine/core/FrameSystem.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "tests/engine/core/Probe.h"

namespace engine::core {
namespace {

using ::testing::ElementsAre;
using testing::Probe;

class LifecycleTest : public ::testing::Test {
protected:
    Probe& AddProbe(GameObject& object, const std::string& name) {
        return object.AddComponent<Probe>(journal, name);
    }
    // 0.02 s frames hold exactly one physics step each; 1 ms frames hold none for a while.
    void Frame(float dt = 0.02f) { loop.RunFrame(dt); }
    void ShortFrame() { loop.RunFrame(0.001f); }
    // Returns the journal and leaves it empty, so the next expectation sees only what came after.
    std::vector<std::string> Take() { return std::exchange(journal, {}); }

    // Declared before scene so that it is destroyed after it: tearing the scene down runs
    // OnDestroy, and probes still write here.
    std::vector<std::string> journal;
    Scene scene;
    FrameLoop loop{scene};
};

TEST_F(LifecycleTest, WakesAtOnceOnActiveObjectAndStartsBeforeFirstTick) {
    GameObject& object = scene.CreateGameObject("a");
    AddProbe(object, "a");
    EXPECT_THAT(Take(), ElementsAre("a.Awake"));
    Frame();
    EXPECT_THAT(Take(), ElementsAre("a.Start", "a.FixedUpdate", "a.Update", "a.LateUpdate"));
    Frame();
    EXPECT_THAT(Take(), ElementsAre("a.FixedUpdate", "a.Update", "a.LateUpdate"));
}

TEST_F(LifecycleTest, InactiveObjectWakesOnlyWhenActivatedAndIsSkippedMeanwhile) {
    GameObject& parent = scene.CreateGameObject("parent");
    parent.SetActive(false);
    GameObject& child = scene.CreateGameObject("child", &parent.GetTransform());
    AddProbe(child, "child");
    Frame();
    EXPECT_TRUE(Take().empty());
    EXPECT_FALSE(child.ActiveInHierarchy());
    // ActiveSelf is the child's own switch and stays true; only the parent keeps it from being
    // active in the hierarchy.
    EXPECT_TRUE(child.ActiveSelf());

    parent.SetActive(true);
    EXPECT_THAT(Take(), ElementsAre("child.Awake"));
    Frame();
    EXPECT_THAT(Take(), ElementsAre("child.Start", "child.FixedUpdate", "child.Update",
                                    "child.LateUpdate"));

    parent.SetActive(false);
    parent.SetActive(true);  // a second activation does not wake again
    Frame();
    EXPECT_THAT(Take(), ElementsAre("child.FixedUpdate", "child.Update", "child.LateUpdate"));
}

TEST_F(LifecycleTest, DisabledComponentWakesButNeitherStartsNorTicksUntilEnabled) {
    GameObject& object = scene.CreateGameObject("a");
    Probe& probe = AddProbe(object, "a");
    // Awake already ran inside AddComponent, so disabling now holds back only Start and the ticks.
    probe.SetEnabled(false);
    Frame();
    Frame();
    EXPECT_THAT(Take(), ElementsAre("a.Awake"));
    probe.SetEnabled(true);
    // One millisecond holds no physics step here, so Start is followed directly by Update.
    ShortFrame();
    EXPECT_THAT(Take(), ElementsAre("a.Start", "a.Update", "a.LateUpdate"));
}

TEST_F(LifecycleTest, ComponentAddedDuringStartStartsInTheSamePass) {
    GameObject& object = scene.CreateGameObject("a");
    Probe& a = AddProbe(object, "a");
    // b wakes during the call, before a's start action returns, and the start pass still reaches
    // it; both then update in this frame.
    a.onStart = [&] { AddProbe(scene.CreateGameObject("b"), "b"); };
    ShortFrame();
    EXPECT_THAT(Take(), ElementsAre("a.Awake", "a.Start", "b.Awake", "b.Start", "a.Update",
                                    "b.Update", "a.LateUpdate", "b.LateUpdate"));
}

TEST_F(LifecycleTest, ComponentAddedDuringUpdateTicksFromTheNextFrame) {
    GameObject& object = scene.CreateGameObject("a");
    Probe& a = AddProbe(object, "a");
    a.onUpdate = [&] {
        if (a.updates == 1) {
            AddProbe(scene.CreateGameObject("b"), "b");
        }
    };
    ShortFrame();
    EXPECT_THAT(Take(), ElementsAre("a.Awake", "a.Start", "a.Update", "b.Awake", "a.LateUpdate"));
    ShortFrame();
    EXPECT_THAT(Take(),
                ElementsAre("b.Start", "a.Update", "b.Update", "a.LateUpdate", "b.LateUpdate"));
}

TEST_F(LifecycleTest, PhysicsStepsFollowAccumulatedTimeWithCappedFrames) {
    struct Case {
        float dt;
        int frames;
        int steps;
    };
    // 1/60 s frames: 50 steps a second; a 1 s frame is cut to 1/3 s, which holds 16 steps.
    for (const Case c : {Case{1.0f / 60.0f, 60, 50}, Case{0.02f, 10, 10}, Case{1.0f, 1, 16},
                         Case{1.0f / 150.0f, 3, 1}}) {
        // A new scene and loop per case, since time left over from one case would count towards
        // the steps of the next: 3 frames of 1/150 s add up to just one step of 0.02 s.
        Scene fresh;
        FrameLoop freshLoop(fresh);
        Probe& p = fresh.CreateGameObject("p").AddComponent<Probe>(journal, "p");
        for (int i = 0; i < c.frames; ++i) {
            freshLoop.RunFrame(c.dt);
        }
        EXPECT_EQ(p.fixedUpdates, c.steps) << "dt " << c.dt << " x" << c.frames;
        EXPECT_FLOAT_EQ(p.lastFixedDeltaTime, 0.02f);
    }
}

TEST_F(LifecycleTest, SystemsAreCalledAtTheirStagesOfTheFrame) {
    struct Recorder : FrameSystem {
        std::vector<std::string>* journal;
        void BeginFrame(int frame) override {
            journal->push_back("input " + std::to_string(frame));
        }
        void StepPhysics(float) override { journal->push_back("world"); }
        void AdvanceTweens(float) override { journal->push_back("tweens"); }
        void Render() override { journal->push_back("render"); }
    } recorder;
    recorder.journal = &journal;
    loop.AddSystem(recorder);
    Probe& a = AddProbe(scene.CreateGameObject("a"), "a");
    // Destroying here shows where the freeing falls: OnDestroy comes after LateUpdate, the tweens
    // and rendering.
    a.onLateUpdate = [&] { scene.Destroy(a.GetGameObject()); };
    Take();
    Frame();
    EXPECT_THAT(Take(), ElementsAre("input 0", "a.Start", "a.FixedUpdate", "world", "a.Update",
                                    "a.LateUpdate", "tweens", "render", "a.OnDestroy"));
    // recorder dies at the end of this test, before the fixture's loop does, so it must be taken
    // out of the loop.
    loop.RemoveSystem(recorder);
}

TEST_F(LifecycleTest, DestructionIsDeferredAndPresenceEndsWithTheFrame) {
    GameObject& parent = scene.CreateGameObject("parent");
    GameObject& child = scene.CreateGameObject("child", &parent.GetTransform());
    Probe& p = AddProbe(parent, "parent");
    Probe& c = AddProbe(child, "child");
    Ref<GameObject> parentRef(parent);
    Ref<Probe> childRef(c);
    ShortFrame();
    Take();

    bool presentInsideFrame = false;
    p.onUpdate = [&] {
        scene.Destroy(parent);
        // Read after Destroy but still within the frame, when both references must hold; they turn
        // empty once the frame has ended.
        presentInsideFrame = parentRef && childRef;
    };
    ShortFrame();
    EXPECT_TRUE(presentInsideFrame);
    // The child had already been collected for this tick; nothing ticks after Destroy.
    EXPECT_THAT(Take(), ElementsAre("parent.Update", "parent.OnDestroy", "child.OnDestroy"));
    EXPECT_FALSE(parentRef);
    EXPECT_FALSE(childRef);
    EXPECT_EQ(childRef.Get(), nullptr);
    EXPECT_TRUE(scene.Objects().empty());
}

TEST_F(LifecycleTest, DestroyingOneComponentOrAChildLeavesTheRest) {
    GameObject& parent = scene.CreateGameObject("parent");
    GameObject& child = scene.CreateGameObject("child", &parent.GetTransform());
    Probe& a = AddProbe(parent, "a");
    Probe& b = AddProbe(parent, "b");
    Ref<Probe> aRef(a);
    ShortFrame();
    Take();

    // Only one of the two components on the parent goes, together with a child that has no probe
    // and so leaves no entry.
    scene.Destroy(a);
    scene.Destroy(child);
    ShortFrame();
    EXPECT_THAT(Take(), ElementsAre("b.Update", "b.LateUpdate", "a.OnDestroy"));
    EXPECT_FALSE(aRef);
    // a was added first, so finding b shows that a has left the object.
    EXPECT_EQ(parent.GetComponent<Probe>(), &b);
    EXPECT_EQ(parent.GetTransform().ChildCount(), 0);
    EXPECT_EQ(scene.Objects().size(), 1u);
}

TEST_F(LifecycleTest, OnDestroyMayDestroyMoreInTheSameFlush) {
    GameObject& first = scene.CreateGameObject("first");
    GameObject& second = scene.CreateGameObject("second");
    Probe& a = AddProbe(first, "a");
    AddProbe(second, "b");
    // Runs while first is being flushed; second must be freed in that same flush, not a frame
    // later.
    a.onDestroy = [&] { scene.Destroy(second); };
    scene.Destroy(first);
    scene.Destroy(first);  // asking twice changes nothing
    ShortFrame();
    EXPECT_THAT(Take(), ElementsAre("a.Awake", "b.Awake", "b.Start", "b.Update", "b.LateUpdate",
                                    "a.OnDestroy", "b.OnDestroy"));
    EXPECT_TRUE(scene.Objects().empty());
}

TEST_F(LifecycleTest, ComponentThatNeverWokeGetsNoOnDestroy) {
    GameObject& object = scene.CreateGameObject("a");
    // Deactivated before the probe is added, so Awake never runs and OnDestroy has nothing to pair
    // with.
    object.SetActive(false);
    AddProbe(object, "a");
    scene.Destroy(object);
    Frame();
    EXPECT_TRUE(Take().empty());
}

TEST_F(LifecycleTest, AppHooksReachWokenComponentsOnActiveObjects) {
    AddProbe(scene.CreateGameObject("a"), "a");
    GameObject& off = scene.CreateGameObject("off");
    off.SetActive(false);
    AddProbe(off, "off");
    Take();
    scene.SendApplicationPause(true);
    scene.SendApplicationQuit();
    EXPECT_THAT(Take(), ElementsAre("a.Pause(true)", "a.Quit"));
}

TEST_F(LifecycleTest, SceneTeardownDestroysEverythingThatWoke) {
    {
        Scene local;
        // Nothing is destroyed by hand: leaving the block ends the scene, and that must produce
        // x.OnDestroy.
        local.CreateGameObject("x").AddComponent<Probe>(journal, "x");
    }
    EXPECT_THAT(Take(), ElementsAre("x.Awake", "x.OnDestroy"));
}

}  // namespace
}  // namespace engine::core
