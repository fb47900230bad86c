/*
 * Bounds the camera's tuning values and declares them to the asset code. The two lists are kept by
 * hand, so a new value needs an entry in both: without the first it stays unbounded, without the
 * second it is not declared as a field.
 */
#include "game/flow/CameraSettings.h"

#include "engine/assets/StructFields.h"
#include "game/flow/TuningCheck.h"

namespace FloeRunner {

void CameraSettings::CheckValues() {
    const TuningCheck check("CameraSettings");
    // The name is plain text that the compiler cannot match to the member, so renaming one means
    // changing the other here and in Reflect.
    check.Bound("_followCamPosition", _followCamPosition);
    check.Bound("_followCamShift", _followCamShift);
    check.Bound("_shiftSpeed", _shiftSpeed);
    check.Bound("_rotationSpeed", _rotationSpeed);
    check.Bound("_cinematicShiftSpeed", _cinematicShiftSpeed);
    check.Bound("_cinematicRotationSpeed", _cinematicRotationSpeed);
}

void CameraSettings::Reflect(engine::assets::StructFields<CameraSettings>& fields) {
    fields.Field("_followCamPosition", &CameraSettings::_followCamPosition)
        .Field("_followCamShift", &CameraSettings::_followCamShift)
        .Field("_shiftSpeed", &CameraSettings::_shiftSpeed)
        .Field("_rotationSpeed", &CameraSettings::_rotationSpeed)
        .Field("_cinematicShiftSpeed", &CameraSettings::_cinematicShiftSpeed)
        .Field("_cinematicRotationSpeed", &CameraSettings::_cinematicRotationSpeed);
}

}  // namespace FloeRunner
