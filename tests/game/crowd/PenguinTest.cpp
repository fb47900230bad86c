/*
 * Exercises a single penguin's motions frame by frame at a fixed step of 1/64 second, so that
 * heights, angles and frame counts can be stated exactly. The main fixture first brings up the
 * manager on an empty track, then takes penguins from the pool, starts motions on them and reads
 * the model's local height and rotation after a counted number of frames. Tests that need other
 * templates write them into the overlay before spawning. A second fixture without a manager checks
 * the class-wide sizes, which depend on whether a manager exists when they are first read.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <glm/geometric.hpp>
#include <nlohmann/json.hpp>

#include "engine/assets/Instantiate.h"
#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/math/Rotation.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "game/crowd/Penguin.h"
#include "game/flow/GameManager.h"
#include "game/pool/ObjectsPool.h"
#include "tests/support/GameTest.h"

namespace FloeRunner {
namespace {

using engine::core::GameObject;
using engine::core::Random;
using Motion = PenguinAnimationType;

// 64 frames a second: every step of a hop and a turn is exact in binary.
constexpr float kFrameTime = 1.0f / 64.0f;
// The inverse of kFrameTime, so a frame count divided by it is a time in seconds; change the two
// together.
constexpr int kFramesPerSecond = 64;

// The shipped penguin in a started game: the manager and its start-up run first, as in the
// main scene, so the class values come from its settings.
class PenguinTest : public floerunner::testing::GameTest {
protected:
    PenguinTest() : GameTest(Options{kFrameTime, true}) {
        // An empty track: the shipped levels' pickup spots would take penguins from the pool.
        overlay.Write("Levels/Level_0.json",
                      R"({"name": "Level_0", "components": [{"type": "LevelSettings"}]})");
        // The empty level must be in the overlay before the manager appears, and the frame after
        // it lets the start-up finish before a test spawns anything.
        manager = &GameManager::Instance(scene);
        Frame();
    }

    // A penguin from the pool, as the crowds take them.
    Penguin& Spawn(GameObject* owner = nullptr) {
        PoolingObject* object =
            ObjectsPool::Instance(scene).CreateObject(ObjectType::Penguin, glm::vec3(0.0f), owner);
        auto* penguin = dynamic_cast<Penguin*>(object);
        EXPECT_NE(penguin, nullptr);
        return *penguin;
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            Frame();
        }
    }
    // Measured on the model within the penguin's own frame, so where the penguin itself stands
    // makes no difference. The penguin must have a model.
    static float Height(const Penguin& p) { return p.Model()->LocalPosition().y; }
    static bool Faces(const Penguin& p, const glm::quat& rotation) {
        // For unit quaternions the dot product is the cosine of half the angle between them, so
        // this bound accepts a difference of about 0.16 degrees.
        return engine::math::Dot(p.Model()->LocalRotation(), rotation) > 0.999999f;
    }
    // Frames until the running motion ends, at most `limit`.
    int FramesToEnd(const Penguin& p, int limit) {
        int frames = 0;
        while (p.AnimationBlending() && frames < limit) {
            Frame();
            ++frames;
        }
        // A result equal to `limit` can mean that the motion is still running, which the Joy test
        // relies on; 0 means that none was running.
        return frames;
    }

    // As a member it is built before the constructor's body runs, so it also captures what the
    // manager's start-up logs.
    engine::core::LogCapture log;
    GameManager* manager = nullptr;
};

const glm::quat kUpright(1.0f, 0.0f, 0.0f, 0.0f);

// The penguins' height in the tuning of the shipped main scene.
float ShippedPenguinHeight() {
    // Read straight from the file instead of from the manager, which gives an expected value
    // independent of the code under test. The path is relative, so the tests must run from the
    // directory that holds assets.
    const auto scene = nlohmann::json::parse(std::ifstream("assets/scenes/Main.json"));
    for (const auto& object : scene["objects"]) {
        for (const auto& component : object.value("components", nlohmann::json::array())) {
            if (component["type"] == "GameManager") {
                return component["_gameSettings"]["_penguinHeight"];
            }
        }
    }
    // With no manager in the scene file the height is 0, which no model of visible size matches,
    // so the size check fails.
    return 0.0f;
}

TEST_F(PenguinTest, TheShippedTemplateIsAPooledPenguinWithColouredPartsOfTheSettingsSize) {
    const Penguin& p = Spawn();
    EXPECT_EQ(p.Type(), ObjectType::Penguin);
    EXPECT_EQ(Penguin::PENGUIN_RADIUS(), manager->GameSettings().PenguinRadius());
    EXPECT_EQ(Penguin::PENGUIN_HEIGHT(), manager->GameSettings().PenguinHeight());
    ASSERT_NE(p.Model(), nullptr);
    EXPECT_TRUE(p.Model()->IsChildOf(p.GetTransform()));
    // The parts are renderers on the model itself: a crowd handed out at a gate wakes two
    // objects a penguin, not seven.
    EXPECT_TRUE(p.Model()->Children().empty());
    // Names are gathered in component order, so the comparison below fixes the order of the parts
    // as well as their set.
    std::vector<std::string> meshes;
    for (const auto& component : p.Model()->GetGameObject().Components()) {
        if (const auto* part = dynamic_cast<const engine::render::MeshRenderer*>(component.get())) {
            meshes.push_back(part->MeshName());
        }
    }
    EXPECT_EQ(meshes, (std::vector<std::string>{"penguinBody", "penguinFlippers", "penguinBelly",
                                                "penguinBeak", "penguinFeet"}));
    // The part meshes stand 0.5 tall: the model shows the penguin at the height the shipped
    // main scene's tuning gives it.
    EXPECT_NEAR(p.Model()->LocalScale().y * 0.5f, ShippedPenguinHeight(), 1e-6f);
    EXPECT_EQ(Height(p), 0.0f);
}

TEST_F(PenguinTest, ABrandNewCopyStartsAnIdleMotionInItsFirstUnpausedFrame) {
    Penguin& paused = Spawn();
    paused.SetPause(true);
    Frames(3);
    EXPECT_FALSE(paused.AnimationBlending());
    paused.SetPause(false);
    Frame();
    EXPECT_TRUE(paused.AnimationBlending());

    const Penguin& fresh = Spawn();
    EXPECT_FALSE(fresh.AnimationBlending());
    Frame();
    EXPECT_TRUE(fresh.AnimationBlending());
    // A penguin left to itself must not pick Fly or Joy; the tests start those explicitly.
    EXPECT_NE(fresh.AnimationType(), Motion::Idle);
    EXPECT_NE(fresh.AnimationType(), Motion::Fly);
    EXPECT_NE(fresh.AnimationType(), Motion::Joy);
}

// A seed whose first value lies in [low, high).
std::uint32_t SeedDrawing(float low, float high) {
    // The search ends only at a match, so the range must contain a value the generator can draw.
    // The matching value has been consumed by then, and the caller has to seed again with the
    // result to get it back.
    for (std::uint32_t seed = 1;; ++seed) {
        Random::Seed(seed);
        const float v = Random::Value();
        if (v >= low && v < high) {
            return seed;
        }
    }
}

TEST_F(PenguinTest, TheIdleMotionFollowsTheDrawnValue) {
    struct Case {
        float low, high;
        Motion motion;
    };
    for (const Case& c : {Case{0.0f, 0.33f, Motion::ShakeFwd}, Case{0.33f, 0.77f, Motion::Jump},
                          Case{0.7701f, 1.0f, Motion::ShakeSide}}) {
        SCOPED_TRACE(c.low);
        const Penguin& p = Spawn();
        // Seeded after the spawn and right before the frame, so that the penguin's choice is the
        // first value drawn in it.
        Random::Seed(SeedDrawing(c.low, c.high));
        Frame();
        EXPECT_EQ(p.AnimationType(), c.motion);
    }
}

TEST_F(PenguinTest, ClearDataPutsThePenguinAtRestUntilTheNextIdleMotionInTwoAndAHalfToFiveSeconds) {
    // The wait is random, so several rounds sample it.
    for (int round = 0; round < 4; ++round) {
        Penguin& p = Spawn();
        p.Animate(Motion::ShakeSide);
        // Twenty frames are 10 out to 15 degrees and 10 back by 15.6, which leaves the model at
        // about -0.6 degrees: just past upright, yet too far for Faces to accept.
        Frames(20);
        ASSERT_FALSE(Faces(p, kUpright));
        p.ClearData();
        EXPECT_FALSE(p.AnimationBlending());
        EXPECT_EQ(p.AnimationType(), Motion::Idle);
        EXPECT_EQ(p.AnimStep(), 0);
        EXPECT_TRUE(Faces(p, kUpright));
        EXPECT_EQ(Height(p), 0.0f);
        int frames = 0;
        // The loop gives up after six seconds, beyond the longest allowed wait, so a penguin that
        // never moves fails the upper bound instead of hanging the test. The accepted range is 160
        // to 320 frames.
        while (!p.AnimationBlending() && frames <= 6 * kFramesPerSecond) {
            Frame();
            ++frames;
        }
        EXPECT_GE(frames, kFramesPerSecond * 5 / 2);
        EXPECT_LE(frames, kFramesPerSecond * 5);
    }
}

TEST_F(PenguinTest, AJumpHopsOnceFromCounterZeroAnd128TimesAfterAFinishedMotion) {
    Penguin& p = Spawn();
    const float top = Penguin::PENGUIN_HEIGHT();
    p.Animate(Motion::Jump);
    Frames(kFramesPerSecond / 2);
    EXPECT_FLOAT_EQ(Height(p), top / 2.0f);
    Frames(kFramesPerSecond / 2);
    EXPECT_FLOAT_EQ(Height(p), top);
    EXPECT_EQ(p.AnimStep(), 1);
    // Rising and falling take a second each and each adds one to the counter; the hop ends when it
    // reaches 2.
    EXPECT_EQ(FramesToEnd(p, 10 * kFramesPerSecond), kFramesPerSecond);
    EXPECT_EQ(Height(p), 0.0f);
    EXPECT_EQ(p.AnimStep(), 2);

    // The counter stays at 2, so the next Jump hops on until eight bits wrap back to 2.
    p.Animate(Motion::Jump);
    int hops = 0;
    bool up = false;
    // Returning from 2 to 2 in eight bits takes 256 steps, two to a hop, hence 128 hops. At two
    // seconds each they last 256 seconds, within the limit of 300.
    for (int frame = 0; p.AnimationBlending() && frame < 300 * kFramesPerSecond; ++frame) {
        Frame();
        // Only the arrival at the top counts, so a penguin that stays there for several frames is
        // not counted twice.
        if (!up && Height(p) == top) {
            ++hops;
        }
        up = Height(p) == top;
    }
    EXPECT_EQ(hops, 128);
    EXPECT_EQ(p.AnimStep(), 2);
}

TEST_F(PenguinTest, AShakeRocksToOneSideThenTheOtherAndStaysThere) {
    struct Case {
        Motion motion;
        glm::vec3 axis;
    };
    for (const Case& c : {Case{Motion::ShakeFwd, {0, 0, 1}}, Case{Motion::ShakeSide, {1, 0, 0}}}) {
        Penguin& p = Spawn();
        p.Animate(c.motion);
        // 15 degrees at 100 a second, then 30 back.
        Frames(10);
        // A frame turns 100 / 64 = 1.5625 degrees, so 15 degrees take 9.6 frames and are reached
        // in the 10th, and the 30 back take 19.2, thus 20. The turn must stop exactly at its end:
        // an overshoot to 15.625 would fail Faces.
        EXPECT_EQ(p.AnimStep(), 1);
        EXPECT_TRUE(Faces(p, engine::math::AngleAxis(15.0f, c.axis)));
        EXPECT_EQ(FramesToEnd(p, kFramesPerSecond), 20);
        EXPECT_TRUE(Faces(p, engine::math::AngleAxis(-15.0f, c.axis)));
        EXPECT_EQ(Height(p), 0.0f);
    }
}

TEST_F(PenguinTest, FlyLandsFromAHopAndLiesFlatAtAHundredDegreesASecond) {
    Penguin& p = Spawn();
    p.Animate(Motion::Jump);
    Frames(kFramesPerSecond / 2);
    // Fly replaces the hop while the model is halfway up, so it has to bring the height down as
    // well as turn.
    p.Animate(Motion::Fly);
    // The hop's resting height stays: half a hop down in half a second.
    Frames(kFramesPerSecond / 2);
    EXPECT_EQ(Height(p), 0.0f);
    // 32 frames of 1.5625 degrees make 50. The full 90 need 57.6 frames, so 26 more follow these
    // 32.
    EXPECT_NEAR(engine::math::Angle(p.Model()->LocalRotation(), kUpright), 50.0f, 0.01f);
    // 90 degrees take 0.9 s: the 58th frame reaches them.
    EXPECT_EQ(FramesToEnd(p, kFramesPerSecond), 58 - kFramesPerSecond / 2);
    EXPECT_TRUE(Faces(p, engine::math::AngleAxis(90.0f, {1, 0, 0})));
    // Lying on its belly: the head points forward.
    EXPECT_NEAR(glm::dot(p.Model()->LocalRotation() * glm::vec3(0, 1, 0), glm::vec3(0, 0, 1)), 1.0f,
                1e-6f);
}

TEST_F(PenguinTest, JoyHopsOutOfStepFacingTheCameraAndNeverEnds) {
    using engine::render::Camera;
    if (!Camera::Main()) {
        scene.CreateGameObject("Camera").AddComponent<Camera>();
    }
    engine::core::Transform& camera = Camera::Main()->GetTransform();
    camera.SetPosition({3.0f, 2.0f, -5.0f});
    const glm::vec3 at(1.0f, 0.0f, 4.0f);
    std::vector<float> starts;
    for (int i = 0; i < 6; ++i) {
        Penguin& p = Spawn();
        p.GetTransform().SetPosition(at);
        // The turn to the camera happens inside Animate, as no frame runs before the checks; the
        // position therefore has to be set first.
        p.Animate(Motion::Joy);
        EXPECT_GE(p.JumpProgress(), 0.1f);
        EXPECT_LE(p.JumpProgress(), 0.2f);
        starts.push_back(p.JumpProgress());
        // The direction includes the height difference, so the penguin tilts up towards the camera
        // as well as turning to it.
        EXPECT_NEAR(glm::dot(p.GetTransform().Forward(), glm::normalize(camera.Position() - at)),
                    1.0f, 1e-5f);
        // The model, not the penguin, hops: it stays upright in the penguin's frame.
        EXPECT_TRUE(Faces(p, kUpright));
    }
    EXPECT_NE(starts.front(), starts.back());

    Penguin& p = Spawn();
    p.Animate(Motion::Joy);
    // Reaching the limit is the expected result here: after ten seconds the motion is still on,
    // with at least four full hops of two steps behind it.
    EXPECT_EQ(FramesToEnd(p, 10 * kFramesPerSecond), 10 * kFramesPerSecond);
    EXPECT_GE(p.AnimStep(), 8);

    // Without a camera it only hops.
    while (Camera* main = Camera::Main()) {
        // Disabling the current main camera can bring up another one, so this repeats until none
        // is left.
        main->SetEnabled(false);
    }
    Penguin& alone = Spawn();
    const glm::quat before = alone.GetTransform().Rotation();
    alone.Animate(Motion::Joy);
    EXPECT_EQ(alone.GetTransform().Rotation(), before);
    EXPECT_TRUE(alone.AnimationBlending());
}

TEST_F(PenguinTest, NothingMovesWhilePaused) {
    Penguin& p = Spawn();
    p.Animate(Motion::Fly);
    Frames(10);
    const glm::quat rotation = p.Model()->LocalRotation();
    p.SetPause(true);
    // These 64 frames would be enough to finish the 90 degree turn, so an unchanged rotation shows
    // that the pause holds the motion, and the flag below that it does not end it.
    Frames(kFramesPerSecond);
    EXPECT_EQ(p.Model()->LocalRotation(), rotation);
    EXPECT_TRUE(p.AnimationBlending());
}

TEST_F(PenguinTest, EveryRestartResizesEveryPenguinHeldOrIdleInThePool) {
    GameObject& crowd = scene.CreateGameObject("Crowd");
    std::vector<Penguin*> penguins;
    for (int i = 0; i < 20; ++i) {
        penguins.push_back(&Spawn(&crowd));
    }
    Penguin& idle = Spawn();
    penguins.push_back(&idle);
    Frame();
    // One penguin waits in the pool during the restarts, to show that resizing reaches those not
    // in use too.
    ObjectsPool::Current()->ReturnToPool(idle);
    ASSERT_TRUE(idle.WaitInPool());
    for (int restart = 0; restart < 3; ++restart) {
        manager->EndGame(false);
        manager->Restart();
        // Both start outside the allowed range of 0.75 to 1.25, so the first penguin's scale
        // replaces them.
        float least = 2.0f, most = 0.0f;
        for (const Penguin* p : penguins) {
            const glm::vec3 scale = p->GetTransform().LocalScale();
            EXPECT_EQ(scale.x, scale.y);
            EXPECT_EQ(scale.x, scale.z);
            least = std::min(least, scale.x);
            most = std::max(most, scale.x);
        }
        EXPECT_GE(least, 0.75f);
        EXPECT_LE(most, 1.25f);
        // The spread shows that sizes are drawn for each penguin and not once for all of them.
        EXPECT_GT(most - least, 0.1f);
        EXPECT_NE(idle.GetTransform().LocalScale().x, 1.0f);
        EXPECT_EQ(penguins.front()->Owner(), &crowd) << "a held penguin stays with its crowd";
        Frame();
    }
}

TEST_F(PenguinTest, ThePooledObjectsCountdownRunsAfterTheMotion) {
    // The shipped template with a lifetime, in the overlay that is searched first.
    std::ifstream shipped(ShippedAssets() / "Prefabs" / "penguin.json");
    std::string text((std::istreambuf_iterator<char>(shipped)), std::istreambuf_iterator<char>());
    const std::string off = "\"_destroyByTimer\": false";
    // Stops the test if the shipped template no longer contains this exact text, since replacing
    // at npos would throw.
    ASSERT_NE(text.find(off), std::string::npos);
    text.replace(text.find(off), off.size(), "\"_destroyByTimer\": true, \"_lifetime\": 0.5");
    std::filesystem::create_directories(overlay.Path() / "Prefabs");
    // The temporary stream closes at the end of the statement, so the file is complete before
    // Spawn needs it.
    std::ofstream(overlay.Path() / "Prefabs" / "penguin.json") << text;

    Penguin& p = Spawn();
    p.Animate(Motion::Jump);
    // Half a second is 32 frames: after 31 the penguin is still out and the 32nd returns it. The
    // hop would last 128, so it is the timer and not the end of the motion that sends it back.
    Frames(kFramesPerSecond / 2 - 1);
    EXPECT_FALSE(p.WaitInPool());
    Frame();
    EXPECT_TRUE(p.WaitInPool());
    EXPECT_FALSE(p.AnimationBlending()) << "cleared on its way back";
}

TEST_F(PenguinTest, APenguinWithoutItsModelIsNamedAndStandsStill) {
    std::filesystem::create_directories(overlay.Path() / "Prefabs");
    std::ofstream(overlay.Path() / "Prefabs" / "bare.json")
        << R"({"name": "Bare", "components": [{"type": "Penguin", "_type": "Penguin", "_destroyByTimer": false}]})";
    // Instantiated directly, because the pool hands out the regular penguin template.
    Penguin& p =
        *engine::assets::Instantiate(scene, engine::assets::Resources::LoadTemplate("Prefabs/bare"))
             .GetComponent<Penguin>();
    EXPECT_TRUE(log.Contains(engine::core::LogLevel::Error, "Penguin \"Bare\": no _model"));
    // Starting, running and clearing a motion must all get by without a model.
    p.Animate(Motion::Joy);
    Frames(kFramesPerSecond);
    p.ClearData();
    EXPECT_EQ(p.Model(), nullptr);
}

// No manager in the run.
class PenguinClassValuesTest : public floerunner::testing::GameTest {
protected:
    engine::core::LogCapture log;
};

TEST_F(PenguinClassValuesTest, WithoutAManagerTheyAreTheBuiltInSizeAndStayWhenOneComes) {
    ASSERT_EQ(GameManager::Current(), nullptr);
    // These first reads come before any manager exists and settle the values; the manager created
    // afterwards no longer changes them.
    EXPECT_EQ(Penguin::PENGUIN_RADIUS(), 0.04f);
    EXPECT_EQ(Penguin::PENGUIN_HEIGHT(), 0.2f);
    GameManager::Instance(scene);
    EXPECT_EQ(Penguin::PENGUIN_RADIUS(), 0.04f);
    EXPECT_EQ(Penguin::PENGUIN_HEIGHT(), 0.2f);
}

}  // namespace
}  // namespace FloeRunner
