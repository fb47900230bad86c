/*
 * Moves a penguin's model through hops, leans and poses without animation clips. Animate chooses a
 * motion and sets _animationBlending; Update then calls Blend each unpaused frame, which moves the
 * model toward the targets of the current _animStep and either goes on to the next step or ends
 * the motion. Once it has ended, Update counts down to a random idle motion and calls Animate
 * again. The penguin sizes are shared by the whole class and stay fixed until ResetClassValues.
 */
#include "game/crowd/Penguin.h"

#include <optional>
#include <string>

#include "engine/assets/TypeBuilder.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Interpolation.h"
#include "engine/math/Rotation.h"
#include "engine/render/Camera.h"
#include "game/flow/GameManager.h"

namespace FloeRunner {

namespace {

using engine::math::quat;
using engine::math::vec3;

struct ClassValues {
    float radius;
    float height;
};

// Worked out on first use in a run, then fixed until ResetClassValues.
std::optional<ClassValues> classValues;

// The first call decides for the rest of the run: if no manager exists yet, the fallback sizes
// stay even after one appears. Making a penguin can be that first call, since _jumpHeight starts
// from PENGUIN_HEIGHT.
const ClassValues& Values() {
    if (!classValues) {
        if (const GameManager* manager = GameManager::Current()) {
            classValues = ClassValues{manager->GameSettings().PenguinRadius(),
                                      manager->GameSettings().PenguinHeight()};
        } else {
            classValues = ClassValues{0.04f, 0.2f};
        }
    }
    return *classValues;
}

// Above this dot product the model has reached its target rotation.
constexpr float kReachedDot = 0.999999f;
// Degrees per second of model turn for each unit of _standUpSpeed.
constexpr float kTurnRate = 50.0f;
// A rocking motion leans this many degrees each way.
constexpr float kShakeDegrees = 15.0f;
// Flying, the penguin lies flat on its belly.
constexpr float kFlyDegrees = 90.0f;

// The model rotations the motions turn toward, made once.
struct TargetRotations {
    quat upright{1.0f, 0.0f, 0.0f, 0.0f};
    quat forward = engine::math::AngleAxis(kShakeDegrees, vec3(0.0f, 0.0f, 1.0f));
    quat back = engine::math::AngleAxis(-kShakeDegrees, vec3(0.0f, 0.0f, 1.0f));
    quat sideways = engine::math::AngleAxis(kShakeDegrees, vec3(1.0f, 0.0f, 0.0f));
    quat otherSide = engine::math::AngleAxis(-kShakeDegrees, vec3(1.0f, 0.0f, 0.0f));
    quat flat = engine::math::AngleAxis(kFlyDegrees, vec3(1.0f, 0.0f, 0.0f));
};

const TargetRotations& Rotations() {
    static const TargetRotations rotations;
    return rotations;
}

struct Targets {
    float jumpProgress;
    quat rotation;
};

Targets TargetsOf(PenguinAnimationType type, std::uint8_t step) {
    const TargetRotations& r = Rotations();
    const bool firstStep = step == 0;
    // Even steps go up and odd steps come down: step 0 aims at progress 1, step 1 at 0. Joy runs
    // past step 1, so its step 2 goes up again.
    const float hop = step % 2 == 0 ? 1.0f : 0.0f;
    switch (type) {
        case PenguinAnimationType::Jump:
        case PenguinAnimationType::Joy:
            return {hop, r.upright};
        case PenguinAnimationType::ShakeFwd:
            return {0.0f, firstStep ? r.forward : r.back};
        case PenguinAnimationType::ShakeSide:
            return {0.0f, firstStep ? r.sideways : r.otherSide};
        case PenguinAnimationType::Fly:
            return {0.0f, r.flat};
        case PenguinAnimationType::Idle:
            break;
    }
    return {0.0f, r.upright};
}

// 2.5 to 5 seconds until the next idle motion.
float IdleWait() {
    return (engine::core::Random::Value() * 0.5f + 0.5f) * Penguin::ANIMATION_REFRESH_TIME;
}

}  // namespace

float Penguin::PENGUIN_RADIUS() {
    return Values().radius;
}

float Penguin::PENGUIN_HEIGHT() {
    return Values().height;
}

// Values hands out a reference into the optional, which ends here. The two size methods return
// copies, so their callers are not affected.
void Penguin::ResetClassValues() {
    classValues.reset();
}

engine::core::Transform* Penguin::Model() const {
    engine::core::GameObject* model = _model.Get();
    return model ? &model->GetTransform() : nullptr;
}

void Penguin::Animate(PenguinAnimationType type) {
    engine::core::Transform* model = Model();
    // The model's height is its resting height only while no hop is under way. Saved at progress
    // 0.5 with a jump height of 0.2, it would be 0.1 too high, and later hops would start from
    // there. This also has to come before Joy adds to the progress below.
    if (_jumpProgress == 0.0f && model) {
        _savedHeight = model->LocalPosition().y;
    }
    _animationType = type;
    _animationBlending = true;
    if (type != PenguinAnimationType::Jump) {
        _animStep = 0;
    }
    // The countdown runs only while nothing blends, so this wait starts when the motion ends, not
    // now.
    _newAnimationTimer = IdleWait();
    if (type == PenguinAnimationType::Joy) {
        // Out of step with the rest of the crowd.
        _jumpProgress += 0.2f - 0.1f * engine::core::Random::Value();
        if (const engine::render::Camera* camera = engine::render::Camera::Main()) {
            GetTransform().LookAt(camera->GetTransform().Position());
        }
    }
}

void Penguin::Reflect(engine::assets::TypeBuilder<Penguin>& type) {
    type.Base<PoolingObject>()
        .Field("_jumpHeight", &Penguin::_jumpHeight)
        .Field("_standUpSpeed", &Penguin::_standUpSpeed)
        .Field("_model", &Penguin::_model);
    type.State("_animationType", &Penguin::_animationType)
        .State("_animationBlending", &Penguin::_animationBlending)
        .State("_jumpProgress", &Penguin::_jumpProgress)
        .State("_newAnimationTimer", &Penguin::_newAnimationTimer)
        .State("_savedHeight", &Penguin::_savedHeight)
        .State("_animStep", &Penguin::_animStep);
}

void Penguin::ClearData() {
    // A destroyed penguin is left before the base class or the model is touched.
    if (IsDestroyed()) {
        return;
    }
    PoolingObject::ClearData();
    _jumpProgress = 0.0f;
    if (engine::core::Transform* model = Model()) {
        // _savedHeight is kept through the clearing, so a penguin cleared in mid-hop comes down to
        // the height it took off from.
        model->SetLocalPosition(vec3(0.0f, _savedHeight, 0.0f));
        model->SetLocalRotation(Rotations().upright);
    }
    _animationType = PenguinAnimationType::Idle;
    _animationBlending = false;
    _animStep = 0;
    _newAnimationTimer = IdleWait();
}

void Penguin::Awake() {
    PoolingObject::Awake();
    if (!Model()) {
        engine::core::Log::Error("Penguin \"" + GetGameObject().Name() +
                                 "\": no _model to animate; it will stand still");
    }
}

void Penguin::Update() {
    // A pause stops both the motion and the countdown, but the base class still gets its tick
    // below.
    if (!_isPaused) {
        if (_animationBlending) {
            Blend(engine::core::Time::DeltaTime());
        } else {
            _newAnimationTimer -= engine::core::Time::DeltaTime();
            if (_newAnimationTimer <= 0.0f) {
                // One draw serves both tests: 0.2 gives ShakeFwd, 0.9 gives ShakeSide and 0.5
                // gives Jump. The hop has the widest band, from 0.33 to 0.77.
                const float v = engine::core::Random::Value();
                Animate(v < 0.33f   ? PenguinAnimationType::ShakeFwd
                        : v > 0.77f ? PenguinAnimationType::ShakeSide
                                    : PenguinAnimationType::Jump);
            }
        }
    }
    PoolingObject::Update();
}

void Penguin::Blend(float deltaTime) {
    engine::core::Transform* model = Model();
    // Without a model _animationBlending stays set, so the countdown does not resume and no
    // further idle motion is picked.
    if (!model) {
        return;
    }
    const Targets targets = TargetsOf(_animationType, _animStep);
    // One full hop height per second.
    _jumpProgress = engine::math::StepToward(_jumpProgress, targets.jumpProgress, deltaTime);
    model->SetLocalPosition(vec3(0.0f, _savedHeight + _jumpProgress * _jumpHeight, 0.0f));
    // A _standUpSpeed of 2 allows 100 degrees per second, or 2 degrees in a frame of 0.02 s. A
    // lean of 15 degrees from upright then takes 0.15 s, and the swing to the other side 0.3 s.
    const quat rotation = engine::math::RotateTowards(model->LocalRotation(), targets.rotation,
                                                      _standUpSpeed * kTurnRate * deltaTime);
    // A hop keeps the model upright: no turn to write.
    if (rotation != model->LocalRotation()) {
        model->SetLocalRotation(rotation);
    }

    // Both the hop and the turn must have arrived. The hop is compared exactly, while the turn may
    // be about 0.16 degrees short, since the dot product of unit quaternions is the cosine of half
    // the angle between them. Written as a negated test, a NaN counts as not arrived.
    if (_jumpProgress != targets.jumpProgress ||
        !(engine::math::Dot(targets.rotation, rotation) > kReachedDot)) {
        return;
    }
    switch (_animationType) {
        case PenguinAnimationType::Idle:
        case PenguinAnimationType::Fly:
            // These motions have a single pose, so reaching it ends them and the step stays as it
            // is.
            _animationBlending = false;
            break;
        default:
            // Eight bits: a Jump begun on a finished two-step motion hops on until it wraps.
            _animStep = static_cast<std::uint8_t>(_animStep + 1);
            // ShakeFwd leans one way in step 0 and the other way in step 1; reaching the second
            // lean makes the step 2 and ends the motion. Joy is left out, so it hops on until
            // Animate starts another motion or ClearData stops it.
            if (_animStep == 2 && _animationType != PenguinAnimationType::Joy) {
                _animationBlending = false;
            }
            break;
    }
}

void Penguin::LevelRestart() {
    PoolingObject::LevelRestart();
    // One draw sets all three axes, so the penguin keeps its proportions; a draw of 0.5 gives the
    // scale 1.
    GetTransform().SetLocalScale(vec3(engine::core::Random::Value() * 0.5f + 0.75f));
}

}  // namespace FloeRunner
