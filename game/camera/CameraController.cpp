/*
 * Moves the camera rig through a set of modes. A command stores a mode with its goals and starting
 * progress, and Tick then moves the rig step by step, taking the framing from the player, the
 * followed target or the stored goals. Timed modes raise a progress value to 1 and hand over to a
 * lasting mode. ToStartPosition and SYSTEM_Teleport also place the rig at once. Prepare has to run
 * first, since it takes the settings and the player; without a player the track and ship framings
 * are empty and the rig stays put.
 */
#include "game/camera/CameraController.h"

#include <glm/geometric.hpp>

#include "engine/assets/StructFields.h"
#include "engine/assets/TypeBuilder.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Interpolation.h"
#include "engine/math/Rotation.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "game/flow/GameManager.h"
#include "game/ship/PlayerController.h"

namespace FloeRunner {

namespace {

using engine::math::SmoothStep;
using engine::math::StepToward;

const glm::vec3 kUp(0.0f, 1.0f, 0.0f);

// Screens from 1.3 : 1 (tablets) to 2 : 1 (tall phones) widen the view and bring the camera in.
constexpr float kShortAspect = 1.3f;
constexpr float kAspectRange = 0.7f;
constexpr float kNarrowFieldOfView = 60.0f;
constexpr float kFieldOfViewRange = 20.0f;

// Too short a vector gives exactly zero instead of a division by almost nothing; BlendRotation
// tests for that exact zero and keeps the present turn.
glm::vec3 Unit(const glm::vec3& v) {
    const float length = glm::length(v);
    return length > 0.00001f ? v / length : glm::vec3(0.0f);
}

}  // namespace

void CameraController::Prepare(GameManager& gm) {
    _gameManager = &gm;
    // The framing offsets and cinematic speeds below are read from this member, so it has to be
    // filled before the first Tick.
    _cameraSettings = gm.CameraSettings();
    // The manager knows the ship only as the flow's GamePlayer; the rig reads its track point.
    _playerController = dynamic_cast<PlayerController*>(gm.PlayerController());

    const float aspect = static_cast<float>(engine::platform::Screen::Height()) /
                         static_cast<float>(engine::platform::Screen::Width());
    // Height over width, clamped to 0..1 across the range: 1.65 gives (1.65 - 1.3) / 0.7 = 0.5, so
    // a field of view of 70 degrees and a local z of -0.5. Shapes outside the range get the values
    // of its nearer end.
    const float a = engine::math::Clamp01((aspect - kShortAspect) / kAspectRange);
    if (engine::render::Camera* cam = _cam.Get()) {
        cam->SetFieldOfView(kNarrowFieldOfView + kFieldOfViewRange * a);
        cam->GetTransform().SetLocalPosition(glm::vec3(0.0f, 0.0f, -(1.0f - a)));
    } else {
        // Only the lens setup is skipped here; the rig still subscribes, joins the player and
        // moves.
        engine::core::Log::Error("camera rig \"" + GetGameObject().Name() +
                                 "\": its CameraController has no _cam");
    }

    gm.SessionStartEvent.Add(this, &CameraController::GameStarted);
    if (PlayerController* player = _playerController.Get()) {
        player->AssignCameraController(this);
    }
    _awoken = true;
    _started = true;
}

// Both ends of the shift become zero, so a transition still in progress yields zero as well and
// _progress needs no reset. Without a player the mode and shift are still reset, but the rig is
// not moved.
void CameraController::ToStartPosition() {
    _prevShift = _endShift = _currentShift = 0.0f;
    _viewMode = ViewMode::Await;
    const PlayerController* player = _playerController.Get();
    if (!player) {
        return;
    }
    const engine::core::Transform& ship = player->GetTransform();
    engine::core::Transform& rig = GetTransform();
    // Read before LookAt turns the rig: the sideways part of the aim uses the heading the rig had
    // on entry.
    const glm::vec3 right = rig.Right();
    rig.SetPosition(ship.Position() + ship.Rotation() * _cameraSettings.FollowCamPos());
    rig.LookAt(ship.Position() + kUp * _cameraSettings.FollowCamShift().y +
               right * _cameraSettings.FollowCamShift().x);
}

// Advances with the current frame's delta, so a running blend gains an extra step; a pause still
// holds the rig.
void CameraController::LevelChanged(LevelSettings* /*ls*/) {
    Tick(engine::core::Time::DeltaTime());
}

// Starts from the value reached so far, so a change halfway does not jump: going from 0 to 2 and
// interrupted at 1, a new end of 4 runs from 1 to 4. The transition advances only in modes that
// ask for the track framing.
void CameraController::ApplyShift(float endShift) {
    _prevShift = _currentShift;
    _endShift = endShift;
    _progress = 0.0f;
}

void CameraController::SwitchFromPathToChar() {
    _viewMode = ViewMode::SwitchPathToChar;
    _lerpPosVal = _lerpRotVal = 0.0f;
}

// The turn progress is left alone because ReturnToPath overwrites it from the position progress
// before using it.
void CameraController::SwitchBackToPath() {
    _viewMode = ViewMode::ReturnToPath;
    _lerpPosVal = 0.0f;
}

// The offsets follow the axes of `t` here. From the next tick the track framing takes over, so the
// rig remains near `t` only if the ship's track point is there too.
void CameraController::SYSTEM_Teleport(const engine::core::Transform& t) {
    _viewMode = ViewMode::FollowPath;
    Place({t.Position() + t.Rotation() * _cameraSettings.FollowCamPos(),
           t.Position() + _cameraSettings.FollowCamShift().y * t.Up() +
               _cameraSettings.FollowCamShift().x * t.Right()});
}

// Nothing moves yet: the next Tick puts the rig on the track framing in one jump, without a blend.
void CameraController::GameStarted() {
    _viewMode = ViewMode::FollowPath;
}

void CameraController::MoveTo(const glm::vec3& position, const glm::vec3& lookDirection,
                              float speed) {
    // The false flag makes Tick measure the direction from the destination, not from the moving
    // rig, so the wanted heading is the same throughout the move.
    StartInterpolation(position, position + lookDirection, speed, speed, 0.0f, false);
}

void CameraController::MoveTo(const engine::core::Transform& t, float speed) {
    MoveTo(t.Position(), t.Forward(), speed);
}

void CameraController::MoveAndLook(const glm::vec3& position, const glm::vec3& lookPoint,
                                   float speed) {
    StartInterpolation(position, lookPoint, speed, speed, 0.0f, true);
}

void CameraController::MoveAndLook(const glm::vec3& position, engine::core::Transform& target,
                                   float speed) {
    _targetPos = position;
    // The object is held by reference handle rather than by transform, so Tick can notice that it
    // is gone and wait.
    _target = &target.GetGameObject();
    _specialRepositionMultiplier = speed;
    _specialRotationMultiplier = 1.0f;
    _lerpPosVal = _lerpRotVal = 0.0f;
    _viewMode = ViewMode::MoveAndLook;
}

void CameraController::LookAt(const glm::vec3& lookPoint, float rotationSpeedMultiplier) {
    // Position progress starts at 1 with the present place as its goal, so the moving half is
    // already complete and the turn alone decides when the mode ends.
    StartInterpolation(GetTransform().Position(), lookPoint, 1.0f, rotationSpeedMultiplier, 1.0f,
                       true);
}

void CameraController::Follow(engine::core::Transform& t, const glm::vec3& lookDir,
                              const glm::vec3& i_lookPointCorrection, float speed) {
    _target = &t.GetGameObject();
    _savedLookDir = lookDir;
    _lookPointCorrection = i_lookPointCorrection;
    // Tells Tick both to aim at the live target during the approach and to enter FollowTarget
    // afterwards.
    _interpolationNextStep = ViewMode::FollowTarget;
    // While following, Tick takes place and point from GetFollowPoint instead of these two, which
    // is why the look correction is not added here.
    StartInterpolation(t.TransformPoint(lookDir), t.Position(), speed, speed, 0.0f, true);
}

void CameraController::LateUpdate() {
    Tick(engine::core::Time::DeltaTime());
}

void CameraController::Tick(float dt) {
    // Leaving before any progress changes lets an interrupted move continue from the same point
    // after the pause.
    if (_isPaused) {
        return;
    }
    switch (_viewMode) {
        case ViewMode::Await:
        case ViewMode::LookAt:
        case ViewMode::TESTMODE:
            return;
        case ViewMode::FollowPath:
            if (const std::optional<Framing> path = GetPathPoint(dt)) {
                Place(*path);
            }
            return;
        case ViewMode::FollowChar:
            if (const std::optional<Framing> ship = GetCharPoint()) {
                Place(*ship);
            }
            return;
        case ViewMode::FollowTarget:
            if (const std::optional<Framing> follow = GetFollowPoint()) {
                Place(*follow);
            }
            return;
        // Both framings are worked out anew each tick, so the blend runs between two moving ends.
        // Place sets the result directly, without regard to where the rig stood before.
        case ViewMode::SwitchPathToChar: {
            const std::optional<Framing> path = GetPathPoint(dt);
            const std::optional<Framing> ship = GetCharPoint();
            if (!path || !ship) {
                return;
            }
            _lerpPosVal = StepToward(_lerpPosVal, 1.0f, dt);
            _lerpRotVal = _lerpPosVal;
            const float k = engine::math::Clamp01(_lerpPosVal);
            // Place and aim point share one linear fraction: at k = 0.25 the rig stands a quarter
            // of the way to the ship framing and faces a point a quarter of the way along.
            Place({path->place + (ship->place - path->place) * k,
                   path->point + (ship->point - path->point) * k});
            // The exact comparison relies on StepToward stopping on its target rather than passing
            // it.
            if (_lerpPosVal == 1.0f) {
                _viewMode = ViewMode::FollowChar;
            }
            return;
        }
        case ViewMode::ReturnToPath: {
            const std::optional<Framing> path = GetPathPoint(dt);
            if (!path) {
                return;
            }
            const float s = SmoothStep(dt);
            // Closes the share s of what is still missing, so progress slows as it grows: with s =
            // 0.1 it goes 0, 0.1, 0.19.
            _lerpPosVal = s + (1.0f - s) * _lerpPosVal;
            _lerpRotVal = _lerpPosVal;
            BlendPosition(path->place, _lerpPosVal);
            // The direction is taken between the two points of the framing, not from the rig, so
            // it is the heading wanted on arrival.
            BlendRotation(Unit(path->point - path->place), _lerpRotVal);
            if (_lerpPosVal == 1.0f) {
                _viewMode = ViewMode::FollowPath;
            }
            return;
        }
        case ViewMode::Interpolation: {
            const bool following = _interpolationNextStep == ViewMode::FollowTarget;
            const std::optional<Framing> destination =
                following ? GetFollowPoint() : Framing{_targetPos, _lookPoint};
            // Only a followed target can be missing, as a fixed destination is always present.
            // Progress waits meanwhile.
            if (!destination) {
                return;
            }
            // The move takes 1 / (shift speed * multiplier) seconds: a speed of 0.5 with a
            // multiplier of 2 gives one second.
            _lerpPosVal = StepToward(
                _lerpPosVal, 1.0f,
                dt * _cameraSettings.CinematicShiftSpeed() * _specialRepositionMultiplier);
            BlendPosition(destination->place, SmoothStep(_lerpPosVal));
            _lerpRotVal = StepToward(
                _lerpRotVal, 1.0f,
                dt * _cameraSettings.CinematicRotationSpeed() * _specialRotationMultiplier);
            // Without a point to aim at (MoveTo), the look point was stored as the destination
            // plus the wanted direction, so the direction is read back from the two.
            const glm::vec3 from =
                _interpolateLookToPoint ? GetTransform().Position() : destination->place;
            // Comes after the position step, so that aiming at a point starts from the rig's new
            // place.
            BlendRotation(Unit(destination->point - from), SmoothStep(_lerpRotVal));
            // Move and turn have separate speeds. Whichever finishes first stays at 1 and is
            // applied in full each tick, which keeps it on a goal that still moves.
            if (_lerpPosVal == 1.0f && _lerpRotVal == 1.0f) {
                EndMove();
                _viewMode = following ? ViewMode::FollowTarget : ViewMode::Await;
                // Cleared so that a later plain move is not treated as the approach to a followed
                // target.
                _interpolationNextStep = ViewMode::Await;
            }
            return;
        }
        case ViewMode::MoveAndLook: {
            const engine::core::GameObject* target = _target.Get();
            if (!target) {
                return;
            }
            _lerpPosVal = StepToward(
                _lerpPosVal, 1.0f,
                dt * _cameraSettings.CinematicShiftSpeed() * _specialRepositionMultiplier);
            BlendPosition(_targetPos, SmoothStep(_lerpPosVal));
            // The rig faces the target fully in each tick, with no turn blend, and only after
            // moving, since the direction depends on its new place.
            GetTransform().LookAt(target->GetTransform().Position());
            if (_lerpPosVal == 1.0f) {
                EndMove();
                _viewMode = ViewMode::Await;
            }
            return;
        }
    }
}

// Changes state as well as computing the framing, so it should be called once per tick or the
// shift would advance faster.
std::optional<CameraController::Framing> CameraController::GetPathPoint(float dt) {
    const PlayerController* player = _playerController.Get();
    if (!player) {
        return std::nullopt;
    }
    if (_progress != 1.0f) {
        _progress = StepToward(_progress, 1.0f, _cameraSettings.FollowShiftSpeed() * dt);
        // With a start of 1, an end of 3 and progress 0.25, the shift is 1 + 2 * 0.25 = 1.5.
        _currentShift = _prevShift + (_endShift - _prevShift) * engine::math::Clamp01(_progress);
    }
    const glm::vec3 b = player->PathPosition();
    const engine::core::Transform& rig = GetTransform();
    // The place turns with the track, while the aim offset uses the rig's own axes as the previous
    // placement left them.
    return Framing{b + player->PathRotation() * _cameraSettings.FollowCamPos(),
                   b + _cameraSettings.FollowCamShift().y * rig.Up() +
                       _cameraSettings.FollowCamShift().x * rig.Right()};
}

std::optional<CameraController::Framing> CameraController::GetCharPoint() const {
    const PlayerController* player = _playerController.Get();
    if (!player) {
        return std::nullopt;
    }
    const engine::core::Transform& ship = player->GetTransform();
    // Aims one unit above the ship along world up, so a banking ship does not move the aim
    // sideways; FollowCamShift plays no part.
    return Framing{ship.Position() + ship.Rotation() * _cameraSettings.FollowCamPos(),
                   ship.Position() + kUp};
}

std::optional<CameraController::Framing> CameraController::GetFollowPoint() const {
    const engine::core::GameObject* target = _target.Get();
    if (!target) {
        return std::nullopt;
    }
    const engine::core::Transform& t = target->GetTransform();
    // The place is a local point and swings round with the target, whereas the look correction is
    // added along world axes and does not turn.
    return Framing{t.TransformPoint(_savedLookDir), t.Position() + _lookPointCorrection};
}

// Position goes first because LookAt turns the rig from where it stands at that moment.
void CameraController::Place(const Framing& framing) {
    GetTransform().SetPosition(framing.place);
    GetTransform().LookAt(framing.point);
}

// `k` is a share of the distance still left, not of the whole path: toward 10 from 0, two calls
// with 0.5 give 5 and then 7.5. Callers that pass a growing progress therefore approach faster
// than that progress suggests, and 1 lands on the destination.
void CameraController::BlendPosition(const glm::vec3& destination, float k) {
    const glm::vec3 position = GetTransform().Position();
    GetTransform().SetPosition(position + (destination - position) * engine::math::Clamp01(k));
}

// Also blends from the present turn, so repeated calls build on each other. A zero direction
// defines no heading and has to be caught before LookRotation.
void CameraController::BlendRotation(const glm::vec3& direction, float k) {
    if (direction == glm::vec3(0.0f)) {
        return;
    }
    GetTransform().SetRotation(
        engine::math::Lerp(GetTransform().Rotation(), engine::math::LookRotation(direction), k));
}

// Replaces a move in progress: the new one starts from wherever the rig is, as no starting pose is
// stored. `lerpPosVal` is 0 for a real move and 1 for a turn on the spot.
void CameraController::StartInterpolation(const glm::vec3& targetPos, const glm::vec3& lookPoint,
                                          float repositionMultiplier, float rotationMultiplier,
                                          float lerpPosVal, bool interpolateLookToPoint) {
    _targetPos = targetPos;
    _lookPoint = lookPoint;
    _specialRepositionMultiplier = repositionMultiplier;
    _specialRotationMultiplier = rotationMultiplier;
    _lerpPosVal = lerpPosVal;
    _lerpRotVal = 0.0f;
    _interpolateLookToPoint = interpolateLookToPoint;
    _viewMode = ViewMode::Interpolation;
}

// Leaves mode and target untouched, so the caller chooses the next mode. The multipliers return to
// 1 so that one move's speed does not carry over.
void CameraController::EndMove() {
    _lerpPosVal = _lerpRotVal = 0.0f;
    _specialRepositionMultiplier = _specialRotationMultiplier = 1.0f;
}

void CameraController::Reflect(engine::assets::TypeBuilder<CameraController>& type) {
    // `_cam` is the one member of this class declared as a field, since the template sets it; the
    // members filled by Prepare, the commands and Tick are declared as state.
    type.Base<RestartableObject>().Field("_cam", &CameraController::_cam);
    type.State("_interpolateLookToPoint", &CameraController::_interpolateLookToPoint)
        .State("_lerpPosVal", &CameraController::_lerpPosVal)
        .State("_lerpRotVal", &CameraController::_lerpRotVal)
        .State("_specialRotationMultiplier", &CameraController::_specialRotationMultiplier)
        .State("_specialRepositionMultiplier", &CameraController::_specialRepositionMultiplier)
        .State("_prevShift", &CameraController::_prevShift)
        .State("_progress", &CameraController::_progress)
        .State("_endShift", &CameraController::_endShift)
        .State("_currentShift", &CameraController::_currentShift)
        .State("_viewMode", &CameraController::_viewMode)
        .State("_interpolationNextStep", &CameraController::_interpolationNextStep)
        .State("_gameManager", &CameraController::_gameManager)
        .State("_playerController", &CameraController::_playerController)
        .State("_target", &CameraController::_target)
        .State("_targetPos", &CameraController::_targetPos)
        .State("_lookPoint", &CameraController::_lookPoint)
        .State("_savedLookDir", &CameraController::_savedLookDir)
        .State("_lookPointCorrection", &CameraController::_lookPointCorrection)
        .State("_cameraSettings", &CameraController::_cameraSettings);
}

}  // namespace FloeRunner
