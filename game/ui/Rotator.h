#pragma once

#include <glm/vec3.hpp>

#include "engine/assets/Reflect.h"
#include "engine/core/Component.h"

/// Keeps a decoration lively: it spins about its own axes, bobs up and down about the height it
/// started at and pulses in size, each with its own period and from a phase of its own, so that
/// many copies of one object move out of step.
class Rotator : public engine::core::Component {
public:
    /// Declares the designer values and `gamePaused`, and the run-time `savedHeight` and
    /// `_startVal`.
    static void Reflect(engine::assets::TypeBuilder<Rotator>& type);

    /// The wave that rises from 0 to `length` and falls back to 0 as `value` grows by twice
    /// `length`.
    static float Triangle(float value, float length);

protected:
    /// Takes the start height and a phase, and may turn the object to a random heading.
    void Start() override;
    void Update() override;

private:
    /// Degrees per second about the object's own X, Y and Z axes.
    glm::vec3 rotation{0.0f};
    /// How far the object bobs above and below its start height.
    float jumpHeight = 0.3f;
    /// A quarter of the bobbing period, in seconds.
    float jumpTime = 0.5f;
    float _scaleMin = 1.0f;
    float _scaleMax = 1.5f;
    /// Half the pulse period, in seconds.
    float _scaleTime = 1.0f;
    bool _startRandomRotation = true;
    bool _jumpEnabled = true;
    bool _scalingEnabled = false;
    /// While set the object stands still.
    bool gamePaused = false;
    float savedHeight = 0.0f;
    float _startVal = 0.0f;
};
