#pragma once

#include <cstdint>

#include "engine/assets/Reflect.h"
#include "engine/core/Ref.h"
#include "game/crowd/PenguinAnimationType.h"
#include "game/pool/PoolingObject.h"

namespace engine::core {
class Transform;
}

namespace FloeRunner {

/// One member of a crowd: a pooled object whose model child hops, rocks, lies flat while
/// flying and cheers, procedurally; idle, it picks a random motion every few seconds.
class Penguin : public PoolingObject {
public:
    /// Starts a motion: Fly when its crowd takes off, Joy for the final cheer (which also turns
    /// the penguin toward the camera the frame is drawn through), the others as idle motions.
    void Animate(PenguinAnimationType type);

    /// The penguin size of the crowd layout: the game settings' values when a game manager
    /// exists the first time they are asked for in a run, else 0.04 and 0.2; fixed from then on.
    static float PENGUIN_RADIUS();
    static float PENGUIN_HEIGHT();
    /// The longest wait between idle motions, in seconds.
    static constexpr float ANIMATION_REFRESH_TIME = 5.0f;
    /// Forgets the class values, so that the next run works them out again (end of a run).
    static void ResetClassValues();

    PenguinAnimationType AnimationType() const { return _animationType; }
    bool AnimationBlending() const { return _animationBlending; }
    float JumpProgress() const { return _jumpProgress; }
    std::uint8_t AnimStep() const { return _animStep; }
    /// The model child that the motions move, or null when the template gave none.
    engine::core::Transform* Model() const;

    /// Declares `_jumpHeight`, `_standUpSpeed`, `_model`, and the motion's run-time state.
    static void Reflect(engine::assets::TypeBuilder<Penguin>& type);

    /// The pooled object's clearing, then back at rest: upright at its resting height, no
    /// motion, and 2.5 to 5 s until the next idle one.
    void ClearData() override;

protected:
    /// Joins the hub; a penguin without its model logs an error naming it.
    void Awake() override;
    /// The running motion, or the countdown to the next idle one; then the pooled object's tick.
    void Update() override;
    /// The pooled object's restart, then a new random size of 0.75 to 1.25.
    void LevelRestart() override;

private:
    /// One frame of the running motion: the hop and the turn toward the step's targets, and
    /// the next step or the end once both are reached.
    void Blend(float deltaTime);

    float _jumpHeight = PENGUIN_HEIGHT();
    float _standUpSpeed = 2.0f;
    engine::core::Ref<engine::core::GameObject> _model;
    PenguinAnimationType _animationType = PenguinAnimationType::Idle;
    bool _animationBlending = false;
    float _jumpProgress = 0.0f;
    float _newAnimationTimer = 0.0f;
    float _savedHeight = 0.0f;
    std::uint8_t _animStep = 0;
};

}  // namespace FloeRunner
