#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/FrameLoop.h"
#include "engine/core/Scene.h"

namespace engine::core {
namespace {

class Runner : public Component {
public:
    std::vector<int> seen;  // frame numbers at which the routine got past a point

    Routine CountFrames(int waits) {
        seen.push_back(Time::FrameCount());
        for (int i = 0; i < waits; ++i) {
            co_await WaitFrames{};
            seen.push_back(Time::FrameCount());
        }
    }
    Routine WaitFor(const bool* flag, int* tests) {
        co_await WaitUntil{[flag, tests] {
            ++*tests;
            return *flag;
        }};
        seen.push_back(Time::FrameCount());
    }
    // A condition too big for std::function's own buffer, so it lives on the heap; named, as
    // the engine asks (see WaitUntil).
    Routine WaitForBig(const bool* flag) {
        const std::string note(64, 'x');
        WaitUntil wait{[flag, note] { return *flag && !note.empty(); }};
        co_await wait;
        seen.push_back(Time::FrameCount());
    }
};

class RoutineTest : public ::testing::Test {
protected:
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            loop.RunFrame(0.02f);
        }
    }
    Scene scene;
    FrameLoop loop{scene};
    GameObject& object = scene.CreateGameObject("runner");
    Runner& runner = object.AddComponent<Runner>();
};

TEST_F(RoutineTest, RunsAtOnceUpToTheFirstWaitThenOneStepPerFrame) {
    Frames(1);  // frame 0 done
    runner.StartRoutine(runner.CountFrames(3));
    EXPECT_EQ(runner.seen, (std::vector<int>{0}));
    Frames(5);
    EXPECT_EQ(runner.seen, (std::vector<int>{0, 1, 2, 3}));
}

TEST_F(RoutineTest, ConditionIsTestedOncePerFrameFromTheNextFrame) {
    bool flag = true;
    int tests = 0;
    runner.StartRoutine(runner.WaitFor(&flag, &tests));
    EXPECT_EQ(tests, 0);
    flag = false;
    Frames(3);
    EXPECT_EQ(tests, 3);
    flag = true;
    Frames(2);
    EXPECT_EQ(tests, 4);
    EXPECT_EQ(runner.seen, (std::vector<int>{3}));
}

TEST_F(RoutineTest, StopAllRoutinesAndDeactivationEndThem) {
    runner.StartRoutine(runner.CountFrames(10));
    Frames(2);
    runner.StopAllRoutines();
    Frames(2);
    EXPECT_EQ(runner.seen.size(), 3u);

    runner.seen.clear();
    runner.StartRoutine(runner.CountFrames(10));
    object.SetActive(false);
    object.SetActive(true);
    Frames(2);
    EXPECT_EQ(runner.seen.size(), 1u);
}

// Stopped while it waits, a routine frees its condition once (ASan).
TEST_F(RoutineTest, ARoutineStoppedWhileItWaitsForAConditionFreesItOnce) {
    bool flag = false;
    runner.StartRoutine(runner.WaitForBig(&flag));
    Frames(2);
    runner.StopAllRoutines();
    flag = true;
    Frames(2);
    EXPECT_TRUE(runner.seen.empty());
}

TEST_F(RoutineTest, InactiveObjectCannotStartARoutine) {
    object.SetActive(false);
    runner.StartRoutine(runner.CountFrames(1));
    EXPECT_TRUE(runner.seen.empty());
}

TEST_F(RoutineTest, RoutineEndsWithItsComponent) {
    runner.StartRoutine(runner.CountFrames(10));
    scene.Destroy(object);
    Frames(3);  // would touch a freed component if the routine outlived it (ASan)
    EXPECT_TRUE(scene.Objects().empty());
}

}  // namespace
}  // namespace engine::core
