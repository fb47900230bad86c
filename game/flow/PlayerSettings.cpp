#include "game/flow/PlayerSettings.h"

#include "engine/assets/StructFields.h"

namespace FloeRunner {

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
