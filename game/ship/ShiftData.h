#pragma once

#include <glm/vec3.hpp>

#include "engine/assets/Reflect.h"

namespace FloeRunner {

/// One steering request of the ship, copied by value: from where the model's shift stood when
/// the request was made to the requested shift, and the heading the ship takes half-way.
class ShiftData {
public:
    /// From `currentShift` to `targetShift` clamped to [-1, 1]; the heading half-way is +Z turned
    /// about +Y by the change (clamped to [-1, 1]) times MAX_SHIP_ROTATION degrees, so a shift to
    /// the right turns the ship right, by at most 45 degrees.
    ShiftData(float currentShift, float targetShift);

    /// TargetShift - SavedShift.
    float ShiftDifference() const { return TargetShift - SavedShift; }

    /// Declares the three fields as run-time state.
    static void Reflect(engine::assets::StructFields<ShiftData>& fields);

    /// The model's shift when the request was made.
    float SavedShift;
    /// The requested shift, in [-1, 1].
    float TargetShift;
    /// The heading the ship takes in the middle of the shift (a unit vector in the XZ plane).
    glm::vec3 LookDirection;
};

}  // namespace FloeRunner
