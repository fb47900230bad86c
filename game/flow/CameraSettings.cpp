#include "game/flow/CameraSettings.h"

#include "engine/assets/StructFields.h"

namespace FloeRunner {

void CameraSettings::Reflect(engine::assets::StructFields<CameraSettings>& fields) {
    fields.Field("_followCamPosition", &CameraSettings::_followCamPosition)
        .Field("_followCamShift", &CameraSettings::_followCamShift)
        .Field("_shiftSpeed", &CameraSettings::_shiftSpeed)
        .Field("_rotationSpeed", &CameraSettings::_rotationSpeed)
        .Field("_cinematicShiftSpeed", &CameraSettings::_cinematicShiftSpeed)
        .Field("_cinematicRotationSpeed", &CameraSettings::_cinematicRotationSpeed);
}

}  // namespace FloeRunner
