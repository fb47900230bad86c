#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <nlohmann/json.hpp>

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/Instantiate.h"
#include "engine/assets/Resources.h"
#include "engine/assets/StateDump.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Rotation.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Animator.h"
#include "engine/render/ParticleSystem.h"
#include "game/audio/AudioMaster.h"
#include "game/crowd/AnimalsPack.h"
#include "game/crowd/ShipDeck.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelSettings.h"
#include "game/pool/ObjectsPool.h"
#include "game/ship/ShipModelController.h"
#include "tests/support/GameTest.h"

namespace FloeRunner {
namespace {

using engine::core::Ref;
using engine::physics::BoxCollider;

constexpr float kFrame = 1.0f / 32.0f;
// With the default ShiftSpeed 4 a shift takes 0.25 s: 8 frames, each an eighth of it.
constexpr int kShiftFrames = 8;

// Plays the player controller's part: holds the deck crowd, and while running hands the track
// point to the model in every late frame tick.
class Driver : public engine::core::Component, public ShipDeck {
public:
    AnimalsPack* ShippingAnimalsPack() const override { return pack.Get(); }
    float DispersionCf() const override { return dispersion; }

    ShipModelController* model = nullptr;
    Ref<AnimalsPack> pack;
    float dispersion = 0.25f;
    bool running = true;
    glm::vec3 pathPos{0.0f};
    glm::quat pathRot{1.0f, 0.0f, 0.0f, 0.0f};

protected:
    void LateUpdate() override {
        if (running) {
            model->Move(pathPos, pathRot, engine::core::Time::DeltaTime());
        }
    }
};

float YawOf(const glm::vec3& forward) {
    return std::atan2(forward.x, forward.z) * engine::math::kRad2Deg;
}

// A ship with two box colliders (x sizes 1 and 0.5) and a hull whose animator widens it with
// "Size", driven at 1/32 s frames; the game manager's player settings are `playerSettings`.
class ShipModelTest : public floerunner::testing::GameTest {
protected:
    ShipModelTest() : ShipModelTest("{}") {}
    explicit ShipModelTest(const std::string& playerSettings)
        : GameTest({.frameTime = kFrame, .shippedAssets = true}) {
        overlay.Write("Manager.json",
                      R"({"name": "GM", "components": [{"type": "GameManager",
                          "_cameraSettings": {}, "_gameSettings": {}, "_playerSettings": )" +
                          playerSettings + "}]}");
        overlay.Write("Ship.json", R"({"name": "Ship", "tag": "Player", "components": [
            {"type": "BoxCollider", "isTrigger": true, "size": [1, 0.8, 3]},
            {"type": "BoxCollider", "isTrigger": true, "size": [0.5, 0.4, 1], "center": [0, 0, 1]},
            {"type": "ShipModelController", "_animator": {"ref": "Hull"}}],
            "children": [{"name": "Hull", "components": [{"type": "MeshRenderer", "mesh": "hull"},
                {"type": "Animator", "bindings": [
                    {"parameter": "Size", "property": "scaleX", "from": 1, "to": 2}]}]}]})");
        scene.CreateGameObject("Level").AddComponent<LevelSettings>();
        manager =
            engine::assets::Instantiate(scene, engine::assets::Resources::LoadTemplate("Manager"))
                .GetComponent<GameManager>();
        ship = &engine::assets::Instantiate(scene, engine::assets::Resources::LoadTemplate("Ship"));
        model = ship->GetComponent<ShipModelController>();
        driver = &ship->AddComponent<Driver>();
        driver->model = model;
        model->Prepare(manager->PlayerSettings(), *driver);
        model->ToStartPosition(glm::vec3(0.0f), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        Frame();  // the manager starts (and raises the pause list with false)
    }

    // The scene has no interface; the manager's complaints about it stay off the output.
    engine::core::LogCapture log;

    nlohmann::json State() const {
        return engine::assets::StateDump::Describe(
            *ship,
            engine::assets::ComponentRegistry::Global())["components"]["ShipModelController"];
    }
    float Get(const char* field) const { return State()[field].get<float>(); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            Frame();
        }
    }
    // Frames until the shift in progress has ended, at most `limit`; the number run.
    int FramesUntilShifted(int limit = 100) {
        int frames = 0;
        while (State()["_isShifting"].get<bool>() && frames < limit) {
            Frame();
            ++frames;
        }
        return frames;
    }
    void Steer(float target) { model->ChangeShiftData(ShiftData(model->Shift(), target)); }
    engine::core::Transform& Transform() const { return ship->GetTransform(); }
    BoxCollider& Box(int i) const {
        int seen = 0;
        for (const auto& c : ship->Components()) {
            if (auto* box = dynamic_cast<BoxCollider*>(c.get()); box && seen++ == i) {
                return *box;
            }
        }
        throw std::logic_error("no such box");
    }
    engine::render::Animator& HullAnimator() const {
        return *ship->GetTransform()
                    .Find("Hull")
                    ->GetGameObject()
                    .GetComponent<engine::render::Animator>();
    }

    GameManager* manager = nullptr;
    engine::core::GameObject* ship = nullptr;
    ShipModelController* model = nullptr;
    Driver* driver = nullptr;
};

// A ship that turns so fast that it faces its heading after every frame, so that the heading
// itself can be read off it.
class SnappyShipTest : public ShipModelTest {
protected:
    SnappyShipTest() : ShipModelTest(R"({"_rotationSpeed": 1000000})") {}
};

TEST_F(ShipModelTest, AShiftEasesInOverAQuarterSecondAndPlacesTheShipAcrossTheTrack) {
    driver->pathPos = glm::vec3(0.0f, 0.0f, 10.0f);
    Steer(1.0f);
    Frames(kShiftFrames / 2);
    EXPECT_EQ(Get("_shiftProgress"), 0.5f);
    EXPECT_EQ(model->Shift(), 0.5f);
    EXPECT_TRUE(State()["_isShifting"].get<bool>());
    Frames(kShiftFrames / 2);
    EXPECT_EQ(model->Shift(), 1.0f);
    EXPECT_FALSE(State()["_isShifting"].get<bool>());
    EXPECT_EQ(Transform().Position(), glm::vec3(3.0f, 0.0f, 10.0f));

    // The offset lies along the track's right: a track turned 90 degrees runs along +X.
    struct Case {
        float target;
        float trackYaw;
        glm::vec3 position;
    };
    const Case cases[] = {{-1.0f, 0.0f, {-3.0f, 0.0f, 10.0f}},
                          {1.0f, 90.0f, {0.0f, 0.0f, 7.0f}},
                          {-0.5f, 90.0f, {0.0f, 0.0f, 11.5f}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.target << " on a track turned " << c.trackYaw);
        driver->pathRot = engine::math::Euler(0.0f, c.trackYaw, 0.0f);
        Steer(c.target);
        EXPECT_EQ(FramesUntilShifted(), kShiftFrames);
        EXPECT_EQ(model->Shift(), c.target);
        EXPECT_NEAR(glm::distance(Transform().Position(), c.position), 0.0f, 1e-5f);
    }
}

TEST_F(ShipModelTest, ANewShiftStartsOverFromWhereTheShipIs) {
    Steer(1.0f);
    Frames(2);
    EXPECT_EQ(model->Shift(), 0.25f);
    Steer(-1.0f);
    EXPECT_EQ(Get("_shiftProgress"), 0.0f);
    EXPECT_EQ(State()["_currentShiftData"]["SavedShift"], 0.25f);
    Frame();
    EXPECT_EQ(model->Shift(), 0.25f + 0.125f * (-1.0f - 0.25f));
    EXPECT_EQ(FramesUntilShifted(), kShiftFrames - 1);
    EXPECT_EQ(model->Shift(), -1.0f);
}

TEST_F(SnappyShipTest, TheHeadingTurnsToTheHalfWayLookDirectionAndBack) {
    struct Step {
        int frames;  // since the request
        float yaw;   // of the heading, degrees to the right of +Z
    };
    // 0 -> 1 looks 45 degrees right half-way; 1 -> 0.5 looks 22.5 left.
    const Step right[] = {{2, 22.5f}, {4, 45.0f}, {6, 22.5f}, {8, 0.0f}};
    const Step left[] = {{2, -11.25f}, {4, -22.5f}, {6, -11.25f}, {8, 0.0f}};
    const auto run = [&](float target, const Step* steps) {
        Steer(target);
        int done = 0;
        for (int i = 0; i < 4; ++i) {
            Frames(steps[i].frames - done);
            done = steps[i].frames;
            SCOPED_TRACE(testing::Message() << "to " << target << " after " << done << " frames");
            EXPECT_NEAR(YawOf(Transform().Forward()), steps[i].yaw, 0.2f);
        }
    };
    run(1.0f, right);
    run(0.5f, left);
}

TEST_F(ShipModelTest, TheShipLagsBehindItsHeadingAtItsTurningRate) {
    Steer(1.0f);
    glm::quat before = Transform().Rotation();
    Frame();
    // The first frame on a side: the acceleration has grown by 0.5 x t from 0.
    const float acceleration = 0.5f * kFrame;
    EXPECT_FLOAT_EQ(Get("_rotationAcceleration"), acceleration);
    EXPECT_NEAR(engine::math::Angle(before, Transform().Rotation()),
                35.0f * (1.0f + acceleration) * kFrame, 5e-3f);
    EXPECT_GT(YawOf(Transform().Forward()), 0.0f);
    // Never more than the rate at the full acceleration, and well short of 45 at half-way.
    for (int i = 1; i < kShiftFrames; ++i) {
        before = Transform().Rotation();
        Frame();
        EXPECT_LE(engine::math::Angle(before, Transform().Rotation()), 70.0f * kFrame + 5e-3f);
        if (i == kShiftFrames / 2 - 1) {
            EXPECT_LT(YawOf(Transform().Forward()), 10.0f);
        }
    }
    // Straight along the track again in the end.
    Frames(200);
    EXPECT_NEAR(YawOf(Transform().Forward()), 0.0f, 0.2f);
    EXPECT_NEAR(Transform().Up().y, 1.0f, 1e-5f);
}

TEST_F(ShipModelTest, TheTurnAcceleratesWhileOnOneSideAndStartsOverOnTheOther) {
    Steer(1.0f);
    float previous = 0.0f;
    int resets = 0;
    for (int i = 0; i < kShiftFrames; ++i) {
        Frame();
        const float acceleration = Get("_rotationAcceleration");
        if (acceleration == 0.0f && previous > 0.0f) {
            ++resets;
        } else {
            EXPECT_FLOAT_EQ(acceleration, previous + 0.5f * kFrame) << "frame " << i;
        }
        previous = acceleration;
    }
    // The heading swung back past the lagging ship to its left once.
    EXPECT_EQ(resets, 1);
    EXPECT_GT(YawOf(Transform().Forward()), 0.0f);
}

TEST_F(ShipModelTest, TheRollNeverPassesItsFullIncline) {
    for (int i = 0; i < 3; ++i) {
        model->Hit(Transform().TransformPoint(glm::vec3(1, 0, 0)), 1.0f);
    }
    EXPECT_FLOAT_EQ(Get("_targetIncline"), 3 * 4.5f);
    float largest = 0.0f;
    for (int i = 0; i < 64; ++i) {
        Frame();
        largest = std::max(largest, Get("_shipIncline"));
    }
    EXPECT_EQ(largest, 1.0f);
}

TEST_F(ShipModelTest, SteeringRightRollsTheShipWhichLevelsOutAgain) {
    Steer(1.0f);
    // The request adds its change to the target roll.
    EXPECT_EQ(Get("_targetIncline"), 1.0f);
    Frame();
    // The roll steps toward the target by t, the target decays by 5 t.
    EXPECT_FLOAT_EQ(Get("_shipIncline"), kFrame);
    EXPECT_FLOAT_EQ(Get("_targetIncline"), 1.0f - 5.0f * kFrame);
    // A positive roll turns the ship's up toward its left.
    EXPECT_LT(Transform().Up().x, 0.0f);
    Frames(200);
    EXPECT_EQ(Get("_targetIncline"), 0.0f);
    EXPECT_NEAR(Transform().Up().y, 1.0f, 1e-5f);
}

TEST_F(ShipModelTest, TheTargetRollGrowsOnlyWhileWithinThreeButMayPassIt) {
    // Requests in one frame each add their change while the target roll is below 3.
    const float targets[] = {1.0f, -1.0f, 1.0f, -1.0f};
    model->ChangeShiftData(ShiftData(-1.0f, 1.0f));  // from the model's 0: +1
    EXPECT_EQ(Get("_targetIncline"), 1.0f);
    for (float target : targets) {
        Steer(target);
    }
    // +1, -1, +1, -1 from a shift still at 0: 1 + 1 - 1 + 1 - 1.
    EXPECT_EQ(Get("_targetIncline"), 1.0f);
    Steer(1.0f);
    Steer(1.0f);
    EXPECT_EQ(Get("_targetIncline"), 3.0f);
    Steer(1.0f);  // at 3: no more to the right
    EXPECT_EQ(Get("_targetIncline"), 3.0f);
    model->ChangeShiftData(ShiftData(0.0f, 0.0f));  // no side to turn to: nothing added
    EXPECT_EQ(Get("_targetIncline"), 3.0f);
    // Tested before adding: from 2.5 a whole request to the right passes 3.
    Steer(-0.5f);
    EXPECT_EQ(Get("_targetIncline"), 2.5f);
    Steer(1.0f);
    EXPECT_EQ(Get("_targetIncline"), 3.5f);
}

struct HitCase {
    const char* what;
    float shift;     // before the hit
    glm::vec3 side;  // where the hit comes from, in the ship's axes
    float force;
    float target;      // shift pushed to
    float incline;     // the hit's own roll plus what the push adds as a request
    float yaw = 0.0f;  // the ship's heading, degrees right of the track
};

TEST_F(ShipModelTest, HitsPushTheShipAwayAndRollIt) {
    const HitCase cases[] = {
        {"hard iceberg on the right", 0.0f, {1, 0, 0}, 1.0f, -0.5f, 5.0f - 0.5f},
        {"geyser on the left", 0.0f, {-1, 0, 0}, 0.25f, 0.125f, -5.0f + 0.125f},
        {"glancing iceberg dead ahead", 0.0f, {0, 0, 4}, 0.5f, 0.25f, -5.0f + 0.25f},
        {"hard iceberg on the right at -0.8", -0.8f, {1, 0, 0}, 1.0f, -1.0f, 5.0f - 0.2f},
        {"geyser on the right", 0.5f, {2, 0, 1}, 0.25f, 0.375f, 1.25f - 0.125f},
        // The side is the ship's own: ahead and left of a ship turned 40 degrees right lies
        // right of the track.
        {"glancing iceberg left of a turned ship", 0.0f, {-0.5f, 0, 2}, 0.5f, 0.25f, -4.75f, 40},
    };
    for (const HitCase& c : cases) {
        SCOPED_TRACE(c.what);
        model->ToStartPosition(glm::vec3(0.0f, 0.0f, 20.0f),
                               engine::math::AngleAxis(c.yaw, glm::vec3(0.0f, 1.0f, 0.0f)));
        if (c.shift != 0.0f) {
            Steer(c.shift);
            FramesUntilShifted();
            Frames(60);  // the roll settles
            ASSERT_EQ(Get("_targetIncline"), 0.0f);
        }
        const glm::vec3 at = Transform().TransformPoint(c.side);
        model->Hit(at, c.force);
        EXPECT_TRUE(State()["_isShifting"].get<bool>());
        EXPECT_EQ(State()["_currentShiftData"]["SavedShift"], c.shift);
        EXPECT_FLOAT_EQ(State()["_currentShiftData"]["TargetShift"].get<float>(), c.target);
        EXPECT_FLOAT_EQ(Get("_targetIncline"), c.incline);
        EXPECT_EQ(FramesUntilShifted(), kShiftFrames);
        EXPECT_FLOAT_EQ(model->Shift(), c.target);
    }
}

TEST_F(ShipModelTest, AHitReplacesTheShiftInProgress) {
    Steer(1.0f);
    Frames(4);
    ASSERT_EQ(model->Shift(), 0.5f);
    model->Hit(Transform().TransformPoint(glm::vec3(1, 0, 0)), 1.0f);
    EXPECT_EQ(Get("_shiftProgress"), 0.0f);
    FramesUntilShifted();
    EXPECT_EQ(model->Shift(), 0.0f);
}

TEST_F(SnappyShipTest, ARollSetByAHitWaitsWhileTheShipFacesItsHeading) {
    Steer(1.0f);
    FramesUntilShifted();
    Frames(200);  // straight and level at the right edge
    const glm::quat settled = Transform().Rotation();
    const float incline = Get("_shipIncline");
    // From the left at the edge: pushed further right, which is no change.
    model->Hit(Transform().TransformPoint(glm::vec3(-1, 0, 0)), 1.0f);
    EXPECT_EQ(Get("_targetIncline"), -5.0f);
    Frames(30);
    EXPECT_EQ(Get("_targetIncline"), -5.0f);
    EXPECT_EQ(Get("_shipIncline"), incline);
    EXPECT_EQ(Transform().Rotation(), settled);
    EXPECT_EQ(model->Shift(), 1.0f);
    // The next heading change lets it roll and level out.
    Steer(0.0f);
    Frame();
    EXPECT_LT(Get("_shipIncline"), incline);
    EXPECT_FLOAT_EQ(Get("_targetIncline"), -5.0f + 5.0f * kFrame)
        << "a request beyond -3 adds nothing";
    EXPECT_GT(Transform().Up().x, 0.0f) << "a negative roll leans right";
}

TEST_F(ShipModelTest, TheFillWidensTheCollidersAndTheHullAndNarrowsTheDeckCrowd) {
    AnimalsPack& pack = AnimalsPack::Create(scene, 0, 100, &Transform());
    driver->pack = &pack;
    EXPECT_EQ(model->GetShipWidth(), 1.0f);
    model->SetFillParameter(1.0f);
    int frames = 0;
    while (Get("_currentFillParameter") < 1.0f && frames < 200) {
        Frame();
        ++frames;
        const float fill = Get("_currentFillParameter");
        ASSERT_FLOAT_EQ(Box(0).Size().x, 1.0f * (1.0f + fill));
        ASSERT_FLOAT_EQ(Box(1).Size().x, 0.5f * (1.0f + fill));
        ASSERT_FLOAT_EQ(pack.DispersionCf(), 0.25f * (1.0f - 0.5f * fill));
        ASSERT_EQ(HullAnimator().GetFloat("Size"), fill);
    }
    // 0.3 a second: 3.33 s, the first frame at or past it.
    EXPECT_EQ(frames, 107);
    EXPECT_EQ(Box(0).Size(), glm::vec3(2.0f, 0.8f, 3.0f));
    EXPECT_EQ(Box(1).Size(), glm::vec3(1.0f, 0.4f, 1.0f));
    EXPECT_EQ(model->GetShipWidth(), 2.0f);
    EXPECT_EQ(pack.DispersionCf(), 0.125f);
    EXPECT_FLOAT_EQ(ship->GetTransform().Find("Hull")->LocalScale().x, 2.0f);

    // Back to the start: empty, at the prepared widths.
    model->ToStartPosition(glm::vec3(0.0f), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    EXPECT_EQ(Box(0).Size(), glm::vec3(1.0f, 0.8f, 3.0f));
    EXPECT_EQ(HullAnimator().GetFloat("Size"), 0.0f);
    EXPECT_EQ(Get("_targetFillParameter"), 0.0f);
}

TEST_F(ShipModelTest, TheFillFollowsTheDeckCrowdsShare) {
    AnimalsPack& pack = AnimalsPack::Create(scene, 0, 100, &Transform());
    driver->pack = &pack;
    pack.ChangePercentEvent.Add(model, &ShipModelController::SetFillParameter);
    pack.ChangeAnimalsCount(30);
    EXPECT_FLOAT_EQ(Get("_targetFillParameter"), 0.3f);
    Frames(40);
    EXPECT_FLOAT_EQ(Get("_currentFillParameter"), 0.3f);
    EXPECT_FLOAT_EQ(Box(0).Size().x, 1.3f);
    // Without a deck crowd the fill still grows.
    pack.ChangeAnimalsCount(20);
    driver->pack = nullptr;
    Frames(40);
    EXPECT_FLOAT_EQ(Box(0).Size().x, 1.5f);
    EXPECT_FLOAT_EQ(pack.DispersionCf(), 0.25f * (1.0f - 0.5f * 0.3f));
}

TEST_F(ShipModelTest, DestructionSplashesAndSinksTheShipUntilItIsPutBack) {
    driver->running = false;  // the destroyed ship is no longer moved along the track
    model->ToStartPosition(glm::vec3(1.0f, 0.0f, 30.0f), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    model->Destruction();
    ASSERT_NE(ObjectsPool::Current(), nullptr);
    const auto* splash = ObjectsPool::Current()
                             ->GetTransform()
                             .Find("bigSplashPE")
                             ->GetGameObject()
                             .GetComponent<engine::render::ParticleSystem>();
    ASSERT_NE(splash, nullptr);
    EXPECT_TRUE(splash->IsPlaying());
    EXPECT_EQ(splash->GetTransform().Position(), glm::vec3(1.0f, 0.0f, 30.0f));
    ASSERT_NE(AudioMaster::Current(), nullptr);
    const engine::audio::AudioSource* sound = AudioMaster::Current()->ActiveEffectSource(0);
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(sound->Clip()->Name(), "Sound/shipCrushed");

    Frames(32);  // one second
    EXPECT_NEAR(Transform().Position().y, -1.0f, 1e-4f);
    EXPECT_NEAR(Transform().Position().x, 1.0f, 1e-5f);
    EXPECT_NEAR(Transform().Position().z, 30.0f, 1e-5f);
    // Bow down by 25 degrees.
    EXPECT_NEAR(Transform().Forward().y, -std::sin(25.0f / engine::math::kRad2Deg), 1e-4f);
    EXPECT_NEAR(Transform().Forward().x, 0.0f, 1e-6f);

    model->ToStartPosition(glm::vec3(0.0f), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    Frames(10);
    EXPECT_EQ(Transform().Position(), glm::vec3(0.0f));
    EXPECT_EQ(Transform().Rotation(), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
}

TEST_F(ShipModelTest, WhilePausedTheFrameTickDoesNothing) {
    model->SetFillParameter(1.0f);
    model->SetPause(true);
    model->Destruction();
    driver->running = false;
    Frames(10);
    EXPECT_EQ(Get("_currentFillParameter"), 0.0f);
    EXPECT_EQ(Transform().Position(), glm::vec3(0.0f));
    model->SetPause(false);
    Frame();
    EXPECT_GT(Get("_currentFillParameter"), 0.0f);
    EXPECT_LT(Transform().Position().y, 0.0f);
}

TEST_F(ShipModelTest, PrepareJoinsTheManagersPauseListAndTakesItsFlag) {
    // A second ship prepared before the manager's start hears its raise of the pause list.
    scene.Destroy(manager->GetGameObject());
    Frame();
    GameManager& fresh =
        *engine::assets::Instantiate(scene, engine::assets::Resources::LoadTemplate("Manager"))
             .GetComponent<GameManager>();
    model->Prepare(fresh.PlayerSettings(), *driver);
    model->SetPause(true);
    EXPECT_TRUE(State()["_isPaused"].get<bool>());
    Frame();  // the fresh manager starts
    EXPECT_FALSE(State()["_isPaused"].get<bool>());
}

TEST_F(ShipModelTest, ToStartPositionPutsEverythingBack) {
    Steer(0.7f);
    Frames(3);
    model->Hit(Transform().TransformPoint(glm::vec3(1, 0, 0)), 1.0f);
    model->SetFillParameter(0.5f);
    Frames(3);
    model->ToStartPosition(glm::vec3(0.0f, 0.0f, 5.0f), engine::math::Euler(0.0f, 10.0f, 0.0f));
    const nlohmann::json state = State();
    for (const char* field :
         {"Shift", "_shiftProgress", "_rotationAcceleration", "_shipIncline", "_targetIncline",
          "_controlBlockTimer", "_currentFillParameter", "_targetFillParameter"}) {
        EXPECT_EQ(state[field], 0.0f) << field;
    }
    EXPECT_FALSE(state["_isShifting"].get<bool>());
    EXPECT_FALSE(state["_isDestroyed"].get<bool>());
    EXPECT_EQ(state["_currentShiftData"]["TargetShift"], 0.0f);
    EXPECT_EQ(Transform().Position(), glm::vec3(0.0f, 0.0f, 5.0f));
    EXPECT_EQ(Box(1).Size().x, 0.5f);
    EXPECT_EQ(state["_boxXSizes"], nlohmann::json::array({1.0f, 0.5f}));
}

TEST_F(ShipModelTest, OnlyTheAnimatorIsSetByTemplates) {
    overlay.Write("BadShip.json",
                  R"({"components": [{"type": "ShipModelController", "Shift": 1}]})");
    EXPECT_THROW(engine::assets::Resources::LoadTemplate("BadShip"), std::exception);
    EXPECT_EQ(State()["_animator"]["ref"], "Ship/Hull");
}

}  // namespace
}  // namespace FloeRunner
