/*
 * Drives spin, bobbing and pulsing for a decorative object. Start records the base height and one
 * random phase, which Update feeds into the Triangle wave for both height and size. Those two are
 * computed from the absolute time, so they gather no error over the frames, while the spin adds up
 * a small turn per frame.
 */
#include "game/ui/Rotator.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/TypeBuilder.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

void Rotator::Reflect(engine::assets::TypeBuilder<Rotator>& type) {
    type.Field("rotation", &Rotator::rotation)
        .Field("jumpHeight", &Rotator::jumpHeight)
        .Field("jumpTime", &Rotator::jumpTime)
        .Field("_scaleMin", &Rotator::_scaleMin)
        .Field("_scaleMax", &Rotator::_scaleMax)
        .Field("_scaleTime", &Rotator::_scaleTime)
        .Field("_startRandomRotation", &Rotator::_startRandomRotation)
        .Field("_jumpEnabled", &Rotator::_jumpEnabled)
        .Field("_scalingEnabled", &Rotator::_scalingEnabled)
        .Field("gamePaused", &Rotator::gamePaused);
    type.State("savedHeight", &Rotator::savedHeight).State("_startVal", &Rotator::_startVal);
}

// Wraps the value into one period, then measures its distance from the peak. Triangle(3, 2) has
// period 4 and gives 2 - |3 - 2| = 1; floor makes negatives wrap too, so Triangle(-1, 2) is also
// 1.
float Rotator::Triangle(float value, float length) {
    const float period = 2.0f * length;
    const float r = std::clamp(value - std::floor(value / period) * period, 0.0f, period);
    return length - std::abs(r - length);
}

void Rotator::Start() {
    engine::core::Transform& transform = GetTransform();
    savedHeight = transform.Position().y;
    _startVal = engine::core::Random::Value();
    if (_startRandomRotation) {
        transform.Rotate(glm::vec3(0.0f, 1.0f, 0.0f), engine::core::Random::Value() * 360.0f);
    }
    // A zero period would divide by zero every frame.
    if (_jumpEnabled && jumpTime == 0.0f) {
        _jumpEnabled = false;
    }
    if (_scalingEnabled && _scaleTime == 0.0f) {
        _scalingEnabled = false;
    }
}

void Rotator::Update() {
    if (gamePaused) {
        return;
    }
    engine::core::Transform& transform = GetTransform();
    const float t = engine::core::Time::SinceStart();
    transform.Rotate(rotation * engine::core::Time::DeltaTime());
    if (_jumpEnabled) {
        glm::vec3 position = transform.Position();
        // The wave runs from 0 to 2, so subtracting 1 centres it on the start height. With phase
        // 0.25, t = 1 and jumpTime 0.5 it is 1.75, which lifts a jumpHeight of 0.3 by 0.225.
        position.y = savedHeight + jumpHeight * (Triangle(t / jumpTime + _startVal, 2.0f) - 1.0f);
        transform.SetPosition(position);
    }
    if (_scalingEnabled) {
        const float s =
            _scaleMin + (_scaleMax - _scaleMin) * Triangle(_startVal + t / _scaleTime, 1.0f);
        // One value goes to the three axes, replacing whatever scale the object had.
        transform.SetLocalScale(glm::vec3(s));
    }
}
