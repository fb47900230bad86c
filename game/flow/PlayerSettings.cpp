#include "game/flow/PlayerSettings.h"

#include "engine/assets/StructFields.h"
#include "game/flow/TuningCheck.h"

namespace FloeRunner {

void PlayerSettings::CheckValues() {
    static const PlayerSettings defaults;
    const TuningCheck check("PlayerSettings");
    // Standing still or sailing backwards, the ship never reaches the finish; a shift that does
    // not go forward never ends, and the ship never steers.
    check.Positive("_playerSpeed", _playerSpeed, defaults._playerSpeed);
    check.Positive("_shiftSpeed", _shiftSpeed, defaults._shiftSpeed);
    check.Bound("_shiftMultiplier", _shiftMultiplier);
    check.Bound("_shiftSensivity", _shiftSensivity);
    check.Bound("_rotationSpeed", _rotationSpeed);
    check.Bound("_rotationAcceleration", _rotationAcceleration);
    check.Bound("_maxRotationAcceleration", _maxRotationAcceleration);
}

void PlayerSettings::Reflect(engine::assets::StructFields<PlayerSettings>& fields) {
    fields.Field("_playerSpeed", &PlayerSettings::_playerSpeed)
        .Field("_shiftSpeed", &PlayerSettings::_shiftSpeed)
        .Field("_shiftMultiplier", &PlayerSettings::_shiftMultiplier)
        .Field("_shiftSensivity", &PlayerSettings::_shiftSensivity)
        .Field("_rotationSpeed", &PlayerSettings::_rotationSpeed)
        .Field("_rotationAcceleration", &PlayerSettings::_rotationAcceleration)
        .Field("_maxRotationAcceleration", &PlayerSettings::_maxRotationAcceleration);
}

}  // namespace FloeRunner
