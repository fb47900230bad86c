#pragma once

#include <memory>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/assets/Reflect.h"
#include "game/flow/TuningCodec.h"

namespace FloeRunner {

/// Tuning asset of the camera rig; the camera controller gives the values their meaning. Set in
/// the scene or made with these construction defaults when missing; never changed after.
class CameraSettings {
public:
    /// Declares the fields under their own names, in declaration order.
    static void Reflect(engine::assets::StructFields<CameraSettings>& fields);
    /// Brings every value within TuningCheck::LARGEST, each change with a warning. Done as a
    /// scene's asset is copied.
    void CheckValues();

    /// Offset of the following camera from the ship.
    const glm::vec3& FollowCamPos() const { return _followCamPosition; }
    /// Sideways framing shift of the following camera (x, y).
    const glm::vec2& FollowCamShift() const { return _followCamShift; }
    float FollowShiftSpeed() const { return _shiftSpeed; }
    float FollowRotationSpeed() const { return _rotationSpeed; }
    float CinematicShiftSpeed() const { return _cinematicShiftSpeed; }
    float CinematicRotationSpeed() const { return _cinematicRotationSpeed; }

private:
    glm::vec3 _followCamPosition{2.0f, 3.0f, -4.0f};
    glm::vec2 _followCamShift{1.0f, 0.0f};
    float _shiftSpeed = 10.0f;
    float _rotationSpeed = 30.0f;
    float _cinematicShiftSpeed = 1.0f;
    float _cinematicRotationSpeed = 3.0f;
};

}  // namespace FloeRunner

/// The asset as a scene object holds it: checked as it is copied.
template <>
struct engine::assets::FieldCodec<std::shared_ptr<FloeRunner::CameraSettings>>
    : FloeRunner::TuningCodec<FloeRunner::CameraSettings> {};
