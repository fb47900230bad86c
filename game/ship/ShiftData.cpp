/*
 * Turns a pair of shifts into a steering request with its half-way heading, for the model to blend
 * through.
 */
#include "game/ship/ShiftData.h"

#include <algorithm>

#include "engine/assets/StructFields.h"
#include "engine/math/Rotation.h"
#include "game/flow/GameConstants.h"

namespace FloeRunner {

ShiftData::ShiftData(float currentShift, float targetShift)
    : SavedShift(currentShift), TargetShift(std::clamp(targetShift, -1.0f, 1.0f)) {
    // From 0 to 0.5 the turn is half of MAX_SHIP_ROTATION; from -1 to 1 the change of 2 counts as
    // 1.
    const float angle =
        std::clamp(TargetShift - currentShift, -1.0f, 1.0f) * GameConstants::MAX_SHIP_ROTATION;
    LookDirection =
        engine::math::AngleAxis(angle, glm::vec3(0.0f, 1.0f, 0.0f)) * glm::vec3(0.0f, 0.0f, 1.0f);
}

void ShiftData::Reflect(engine::assets::StructFields<ShiftData>& fields) {
    fields.State("SavedShift", &ShiftData::SavedShift)
        .State("TargetShift", &ShiftData::TargetShift)
        .State("LookDirection", &ShiftData::LookDirection);
}

}  // namespace FloeRunner
