#pragma once

#include <memory>

#include "engine/assets/Reflect.h"
#include "game/flow/TuningCodec.h"

namespace FloeRunner {

/// Tuning asset of the ship's motion and steering. Set in the scene (as a record field of the
/// game manager) or made with these construction defaults when missing; never changed after.
class PlayerSettings {
public:
    /// Declares the fields under their own names, in declaration order.
    static void Reflect(engine::assets::StructFields<PlayerSettings>& fields);
    /// Brings what the game cannot play into range, each change with a warning: the ship's
    /// speed and the shift speed above 0 (else their defaults), every value within
    /// TuningCheck::LARGEST. Done as a scene's asset is copied.
    void CheckValues();

    /// Forward speed of the ship along the track, in track units per second.
    float PlayerSpeed() const { return _playerSpeed; }
    /// Progress of a sideways shift in whole shifts per second.
    float ShiftSpeed() const { return _shiftSpeed; }
    /// Gain from finger travel to shift while dragging.
    float ShiftMultiplier() const { return _shiftMultiplier; }
    /// Drag threshold as a share of the screen width (the field holds hundredths).
    float ShiftSensivity() const { return _shiftSensivity / 100.0f; }
    /// Base turning rate of the ship model, in degrees per second.
    float RotationSpeed() const { return _rotationSpeed; }
    /// Growth per second of the turn acceleration.
    float RotationAcceleration() const { return _rotationAcceleration; }
    /// Ceiling of the turn acceleration.
    float MaxRotationAcceleration() const { return _maxRotationAcceleration; }

private:
    float _playerSpeed = 1.0f;
    float _shiftSpeed = 4.0f;
    float _shiftMultiplier = 0.5f;
    float _shiftSensivity = 1.0f;
    float _rotationSpeed = 35.0f;
    float _rotationAcceleration = 0.5f;
    float _maxRotationAcceleration = 1.0f;
};

}  // namespace FloeRunner

/// The asset as a scene object holds it: checked as it is copied.
template <>
struct engine::assets::FieldCodec<std::shared_ptr<FloeRunner::PlayerSettings>>
    : FloeRunner::TuningCodec<FloeRunner::PlayerSettings> {};
