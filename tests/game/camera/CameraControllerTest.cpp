/*
 * Runs the camera rig through its view modes, with the ship and the game manager present, and
 * checks its position, facing and mode frame by frame. A test starts the scene for a screen size,
 * gives the rig a command and steps frames of 1/64 s, so that the length of a blend can be stated
 * as an exact frame count. Commands with an end are checked on the frame before it and on the
 * frame that reaches it. The rig is judged after each whole frame, when the ship has already
 * moved.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include <glm/geometric.hpp>
#include <glm/vec3.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/math/Rotation.h"
#include "engine/platform/InputEvent.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "game/camera/CameraController.h"
#include "game/flow/GameManager.h"
#include "game/ship/PlayerController.h"
#include "tests/support/GameTest.h"

namespace FloeRunner {
namespace {

using engine::core::GameObject;
using engine::core::Transform;
using engine::platform::InputEvent;
using engine::platform::Screen;

// A binary fraction, so that every progress step of the default speeds is exact: a 1 s blend takes
// 64 frames, a 1/3 s turn 22.
constexpr float kFrame = 1.0f / 64.0f;
// Default FollowCamPos.
const glm::vec3 kFollowOffset(2.0f, 3.0f, -4.0f);

// Compares axis by axis. A tolerance of 0 asks for exact equality, which the tests of a resting
// rig use to rule out even a slow drift.
void ExpectNear(const glm::vec3& actual, const glm::vec3& expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// The rig's +Z points from where it stands at `point`.
void ExpectFacing(const Transform& rig, const glm::vec3& point, float tolerance = 1e-4f) {
    ExpectNear(rig.Forward(), glm::normalize(point - rig.Position()), tolerance);
}

// A run with a long empty level and the shipped ship and camera rig, made by the game manager at
// start-up for a screen of the given size.
class CameraTest : public floerunner::testing::GameTest {
protected:
    CameraTest() : GameTest(Options{kFrame, true}) {}

    void SetUp() override {
        // Written before the manager exists, so that this level is the one it finds when it
        // starts.
        overlay.Write(
            "Levels/Level_0.json",
            R"({"name": "Level_0", "components": [{"type": "LevelSettings", "_length": 1000}]})");
    }

    // Makes the manager (which makes the ship and the rig) and runs its start.
    void StartUp(int width = 1080, int height = 1920) {
        // Set before the manager makes the rig, because the field of view and the camera's
        // distance are derived from the screen's shape.
        Screen::SetSize(width, height);
        scene.CreateGameObject("GAME MANAGER").AddComponent<GameManager>();
        camera = scene.FindObjectOfType<CameraController>();
        player = scene.FindObjectOfType<PlayerController>();
        ASSERT_NE(camera, nullptr);
        ASSERT_NE(player, nullptr);
        Frame();
    }

    // Starts the session: the press gets a frame of its own, and the release follows without one.
    void Tap() {
        Press(InputEvent::Kind::Down, 10.0f, 10.0f);
        Frame();
        Press(InputEvent::Kind::Up, 10.0f, 10.0f);
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            Frame();
        }
    }

    Transform& Rig() const { return camera->GetTransform(); }

    // Both belong to the scene and are null until StartUp has found them.
    CameraController* camera = nullptr;
    PlayerController* player = nullptr;
};

// The expected values follow one weight, t = (height / width - 1.3) / 0.7, held between 0 and 1:
// the field of view is 60 + 20 t and the camera's local z is t - 1. For 1080 x 1920 the ratio is
// 1.7778, so t = 0.6825, which gives 73.65 and -0.3175.
struct ScreenCase {
    int width;
    int height;
    float fieldOfView;
    float cameraZ;
};

class FieldOfViewTest : public CameraTest, public ::testing::WithParamInterface<ScreenCase> {};

TEST_P(FieldOfViewTest, WidensAndMovesInWithTheScreensHeight) {
    const ScreenCase& c = GetParam();
    StartUp(c.width, c.height);
    ASSERT_NE(camera->Camera(), nullptr);
    EXPECT_NEAR(camera->Camera()->FieldOfView(), c.fieldOfView, 0.01f);
    ExpectNear(camera->Camera()->GetTransform().LocalPosition(), glm::vec3(0.0f, 0.0f, c.cameraZ),
               0.001f);
}

// Two screens lie between the limits. A ratio of exactly 2 and a taller one both end at 80
// degrees, and a square and a landscape screen both stay at 60, which covers the clamping at
// either end.
INSTANTIATE_TEST_SUITE_P(Screens, FieldOfViewTest,
                         ::testing::Values(ScreenCase{1080, 1920, 73.65f, -0.3175f},
                                           ScreenCase{1536, 2048, 60.952f, -0.9524f},
                                           ScreenCase{1080, 2160, 80.0f, 0.0f},
                                           ScreenCase{1080, 2400, 80.0f, 0.0f},
                                           ScreenCase{1000, 1000, 60.0f, -1.0f},
                                           ScreenCase{1920, 1080, 60.0f, -1.0f}));

TEST_F(CameraTest, WaitsBehindTheShipUntilTheSessionStartsThenFollowsTheTrack) {
    StartUp();
    EXPECT_EQ(camera->CurrentViewMode(), ViewMode::Await);
    ExpectNear(Rig().Position(), kFollowOffset);
    const glm::vec3 waiting = Rig().Position();
    // Without a tap the session does not start, and the rig must not move at all.
    Frames(10);
    ExpectNear(Rig().Position(), waiting, 0.0f);

    Tap();
    EXPECT_EQ(camera->CurrentViewMode(), ViewMode::FollowPath);
    for (int i = 0; i < 30; ++i) {
        Frame();
        // The late tick sees this frame's track point, and frames it along its own right axis.
        ExpectNear(Rig().Position(), player->PathPosition() + kFollowOffset);
        // The look point takes the rig's right axis of the frame before, so the turn settles.
        if (i >= 10) {
            ExpectFacing(Rig(), player->PathPosition() + Rig().Right(), 1e-3f);
        }
    }
    // Makes sure the track point really advanced; with a resting ship the checks in the loop would
    // prove little.
    EXPECT_GT(player->PathPosition().z, 0.2f);

    // A level restart puts the rig behind the ship at the start again, still.
    player->Restart();
    EXPECT_EQ(camera->CurrentViewMode(), ViewMode::Await);
    ExpectNear(Rig().Position(), kFollowOffset);
}

TEST_F(CameraTest, PausedRigStaysWhereItIs) {
    StartUp();
    Tap();
    Frames(5);
    // Pauses the rig alone. The ship sails on meanwhile, so the rig has a gap to make up
    // afterwards.
    camera->SetPause(true);
    const glm::vec3 held = Rig().Position();
    const float shipZ = player->PathPosition().z;
    Frames(20);
    EXPECT_GT(player->PathPosition().z, shipZ);
    ExpectNear(Rig().Position(), held, 0.0f);
    camera->SetPause(false);
    // A single frame brings the rig back to its offset from the track point: the gap is closed at
    // once and not blended.
    Frame();
    ExpectNear(Rig().Position(), player->PathPosition() + kFollowOffset);
}

TEST_F(CameraTest, LookAtTurnsInPlaceAndStops) {
    StartUp();
    const glm::vec3 place = Rig().Position();
    const glm::vec3 point(-5.0f, 1.0f, 8.0f);
    // Each frame adds 3 x 2 / 64 = 0.09375 of the turn: ten frames reach 0.9375 and the eleventh
    // passes 1.
    camera->LookAt(point, 2.0f);
    // A turn of 1 / (3 x 2) s: 10.67 frames, so the eleventh ends it.
    for (int i = 1; i <= 11; ++i) {
        Frame();
        ExpectNear(Rig().Position(), place, 0.0f);
        EXPECT_EQ(camera->CurrentViewMode(), i < 11 ? ViewMode::Interpolation : ViewMode::Await)
            << "frame " << i;
    }
    ExpectFacing(Rig(), point);
    Frames(3);
    ExpectFacing(Rig(), point);
}

TEST_F(CameraTest, MoveAndLookWithATransformFacesItEveryFrameForTwoSeconds) {
    StartUp();
    Transform& target = scene.CreateGameObject("Target").GetTransform();
    const glm::vec3 destination(6.0f, 4.0f, 10.0f);
    camera->MoveAndLook(destination, target, 0.5f);
    for (int i = 1; i <= 128; ++i) {
        // The target is moved before the frame, so the rig has to aim at this frame's place and
        // not at the one before. At speed 0.5 the move lasts 2 s, which is 128 frames.
        target.SetPosition(glm::vec3(0.1f * static_cast<float>(i), 0.0f, 20.0f));
        Frame();
        ExpectFacing(Rig(), target.Position());
        EXPECT_EQ(camera->CurrentViewMode(), i < 128 ? ViewMode::MoveAndLook : ViewMode::Await)
            << "frame " << i;
    }
    ExpectNear(Rig().Position(), destination);
}

TEST_F(CameraTest, FollowApproachesAMovingTransformThenStaysLockedToIt) {
    StartUp();
    GameObject& followed = scene.CreateGameObject("Followed");
    Transform& t = followed.GetTransform();
    // The quarter turn makes a local offset and a world offset differ, so an offset applied
    // without the rotation would fail the checks below.
    t.SetRotation(engine::math::Euler(0.0f, 90.0f, 0.0f));
    const glm::vec3 offset(0.0f, 2.0f, -5.0f);
    const glm::vec3 correction(0.0f, 1.0f, 0.0f);
    camera->Follow(t, offset, correction, 1.0f);
    for (int i = 1; i <= 64; ++i) {
        t.SetPosition(glm::vec3(0.05f * static_cast<float>(i), 0.0f, 0.0f));
        Frame();
        // The turn (1/3 s) is complete before the approach (1 s) is.
        if (i >= 22) {
            ExpectFacing(Rig(), t.Position() + correction);
        }
        EXPECT_EQ(camera->CurrentViewMode(),
                  i < 64 ? ViewMode::Interpolation : ViewMode::FollowTarget)
            << "frame " << i;
    }
    for (int i = 0; i < 5; ++i) {
        t.Translate(glm::vec3(0.0f, 0.0f, 1.0f));
        Frame();
        // Once locked, the rig shows no lag: it stands at the full offset in the same frame in
        // which the transform moved.
        ExpectNear(Rig().Position(), t.TransformPoint(offset));
        ExpectFacing(Rig(), t.Position() + correction);
    }
    // The local offset turns with the transform: behind it is -X in the world.
    ExpectNear(Rig().Position() - t.Position(), glm::vec3(-5.0f, 2.0f, 0.0f));
}

TEST_F(CameraTest, ACommandDuringAFollowApproachStillEndsFollowing) {
    StartUp();
    Transform& t = scene.CreateGameObject("Followed").GetTransform();
    t.SetPosition(glm::vec3(3.0f, 0.0f, 3.0f));
    camera->Follow(t, glm::vec3(0.0f, 2.0f, -5.0f), glm::vec3(0.0f), 1.0f);
    Frames(10);
    // The new command starts the blend over: it ends 64 frames after this call and not 54, as it
    // would if the first ten frames still counted.
    camera->MoveAndLook(glm::vec3(50.0f), glm::vec3(0.0f), 1.0f);
    Frames(63);
    EXPECT_EQ(camera->CurrentViewMode(), ViewMode::Interpolation);
    Frame();
    EXPECT_EQ(camera->CurrentViewMode(), ViewMode::FollowTarget);
    // It tracked the followed transform, not the command's own destination.
    ExpectNear(Rig().Position(), t.TransformPoint(glm::vec3(0.0f, 2.0f, -5.0f)));
}

TEST_F(CameraTest, MoveToEndsLookingAlongTheGivenDirection) {
    StartUp();
    const glm::vec3 destination(-3.0f, 5.0f, 2.0f);
    const glm::vec3 direction(1.0f, -1.0f, 1.0f);
    camera->MoveTo(destination, direction);
    // With no speed given the blend takes 64 frames, or 1 s. The direction passed in need not have
    // unit length.
    Frames(64);
    EXPECT_EQ(camera->CurrentViewMode(), ViewMode::Await);
    ExpectNear(Rig().Position(), destination);
    ExpectNear(Rig().Forward(), glm::normalize(direction));
}

TEST_F(CameraTest, SwitchToTheShipTakesOneSecondOfUnpausedTime) {
    StartUp();
    Tap();
    camera->SwitchFromPathToChar();
    Frames(30);
    camera->SetPause(true);
    Frames(40);
    camera->SetPause(false);
    // 30 + 33 = 63 unpaused frames leave the switch one short of its second. Had the 40 paused
    // frames counted, it would have ended long before.
    Frames(33);
    EXPECT_EQ(camera->CurrentViewMode(), ViewMode::SwitchPathToChar);
    Frame();
    EXPECT_EQ(camera->CurrentViewMode(), ViewMode::FollowChar);
    // The previous frame only had to change the mode. The pose is read after a full frame in the
    // new mode, where the offset turns with the ship and the look point lies one unit above it.
    Frame();
    const Transform& ship = player->GetTransform();
    ExpectNear(Rig().Position(), ship.Position() + ship.Rotation() * kFollowOffset);
    ExpectFacing(Rig(), ship.Position() + glm::vec3(0.0f, 1.0f, 0.0f));
}

TEST_F(CameraTest, ReturnToPathClosesTheGapBySmoothstepOfTheFrameTime) {
    StartUp();
    Tap();
    // At speed 100 a single frame covers more than the whole blend, which puts the rig well off
    // the track and leaves it waiting there.
    camera->MoveTo(glm::vec3(10.0f, 10.0f, 0.0f), glm::vec3(0.0f, 0.0f, 1.0f), 100.0f);
    Frame();
    ASSERT_EQ(camera->CurrentViewMode(), ViewMode::Await);
    camera->SwitchBackToPath();
    const glm::vec3 before = Rig().Position();
    Frame();
    // For a frame of 1/64 s this is about 0.000725. Along x the gap is 8 units, so the first step
    // is only some 0.006, which is why the checks use a tighter tolerance than the default.
    const float s = 3.0f * kFrame * kFrame - 2.0f * kFrame * kFrame * kFrame;
    const glm::vec3 path = player->PathPosition() + kFollowOffset;
    ExpectNear(Rig().Position(), before + (path - before) * s, 1e-5f);
    EXPECT_EQ(camera->CurrentViewMode(), ViewMode::ReturnToPath);
    // The weight grows by s of the gap left: s + (1 - s) s on the second frame.
    const glm::vec3 first = Rig().Position();
    Frame();
    const glm::vec3 nextPath = player->PathPosition() + kFollowOffset;
    ExpectNear(Rig().Position(), first + (nextPath - first) * (s + (1.0f - s) * s), 1e-5f);
}

TEST_F(CameraTest, LevelChangedRunsOneLateTickAtOnce) {
    StartUp();
    Tap();
    camera->SwitchFromPathToChar();
    // No scene frame runs here. Each call advances the switch by one frame time, so 63 calls leave
    // it unfinished and the next one completes the second.
    for (int i = 0; i < 63; ++i) {
        camera->LevelChanged(nullptr);
    }
    EXPECT_EQ(camera->CurrentViewMode(), ViewMode::SwitchPathToChar);
    camera->LevelChanged(nullptr);
    EXPECT_EQ(camera->CurrentViewMode(), ViewMode::FollowChar);
}

TEST_F(CameraTest, TeleportPlacesAtOnceAndFollowsTheTrack) {
    StartUp();
    Transform& t = scene.CreateGameObject("Mark").GetTransform();
    t.SetPosition(glm::vec3(4.0f, 0.0f, 7.0f));
    t.SetRotation(engine::math::Euler(0.0f, 180.0f, 0.0f));
    camera->SYSTEM_Teleport(t);
    EXPECT_EQ(camera->CurrentViewMode(), ViewMode::FollowPath);
    // The mark's half turn changes the offset (2, 3, -4) to (-2, 3, 4), and adding (4, 0, 7) gives
    // this point.
    ExpectNear(Rig().Position(), glm::vec3(2.0f, 3.0f, 11.0f));
    // The look point is the mark moved one unit along its own right axis, which the half turn
    // points towards -X: 4 - 1 = 3.
    ExpectFacing(Rig(), glm::vec3(3.0f, 0.0f, 7.0f));
}

TEST_F(CameraTest, AFollowedTransformThatIsGoneLeavesTheRigStill) {
    StartUp();
    GameObject& followed = scene.CreateGameObject("Followed");
    camera->Follow(followed.GetTransform(), glm::vec3(0.0f, 2.0f, -5.0f), glm::vec3(0.0f), 1.0f);
    Frames(5);
    scene.Destroy(followed);
    // Lets the destruction take effect before the position to hold is noted.
    Frame();
    const glm::vec3 held = Rig().Position();
    Frames(5);
    ExpectNear(Rig().Position(), held, 0.0f);
}

TEST_F(CameraTest, ARigWithoutItsCameraSaysSoAndStillFollows) {
    // Replaces the rig's template with one that has no camera. This and the log capture must both
    // be in place before start-up, when the error is reported.
    overlay.Write("MainElements/CAMERA.json",
                  R"({"name": "CAMERA", "components": [{"type": "CameraController"}]})");
    engine::core::LogCapture log;
    StartUp();
    EXPECT_TRUE(log.Contains(engine::core::LogLevel::Error,
                             "camera rig \"CAMERA\": its CameraController has no _cam"));
    Tap();
    Frame();
    // Following moves the rig's own transform, so it works without a camera attached.
    ExpectNear(Rig().Position(), player->PathPosition() + kFollowOffset);
}

}  // namespace
}  // namespace FloeRunner
