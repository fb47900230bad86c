/*
 * Turns steering requests, hits and the size of the crowd into the ship's position, heading, roll
 * and width. Prepare records the colliders' own widths and ToStartPosition zeroes the motion
 * state, both before the first Move. A request or a hit ends in i_ChangeShiftData, which restarts
 * the shift; Move then advances shift, heading and roll by one frame and places the ship afresh
 * from the track point. Update runs apart from that, easing the fill and sinking a destroyed ship.
 * Both write the transform, so Move must not be called while the ship sinks.
 */
#include "game/ship/ShipModelController.h"

#include <algorithm>

#include "engine/assets/StructFields.h"
#include "engine/assets/TypeBuilder.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Interpolation.h"
#include "engine/math/Rotation.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Animator.h"
#include "game/crowd/AnimalsPack.h"
#include "game/crowd/ShipDeck.h"
#include "game/flow/GameConstants.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameSound.h"
#include "game/pool/ObjectsPool.h"

namespace FloeRunner {

namespace {

using engine::math::StepToward;

const glm::vec3 kRight(1.0f, 0.0f, 0.0f);
const glm::vec3 kUp(0.0f, 1.0f, 0.0f);
const glm::vec3 kForward(0.0f, 0.0f, 1.0f);

// Above this signed dot product the ship already faces its heading (the sign counts: unlike
// RotateTowards, a rotation and its negation do not match here).
constexpr float kSameRotationDot = 0.999999f;
// Roll of a hit, in units of MAX_SHIP_INCLINE, before the push adds its own.
constexpr float kHitIncline = 5.0f;
// A steering request adds to the target roll only while it is within this.
constexpr float kSteeringInclineLimit = 3.0f;
constexpr float kHitPush = 0.5f;
constexpr float kSinkSpeed = 1.0f;
constexpr float kSinkPitchSpeed = 25.0f;

}  // namespace

void ShipModelController::Prepare(const PlayerSettings& settings, ShipDeck& pc) {
    _playerSettings = settings;
    _playerController = &pc;
    // The game manager prepares the player, so it is there; without one the ship just runs.
    if (GameManager* manager = GameManager::Current()) {
        manager->SubscribeToPause(this);
        _isPaused = manager->IsPaused();
    }
    // Cleared first, so that a second Prepare does not list a box twice. The two lists share their
    // index, and the widths must be taken while the boxes are unscaled.
    _boxColliders.clear();
    _boxXSizes.clear();
    for (const auto& component : GetGameObject().Components()) {
        if (auto* box = dynamic_cast<engine::physics::BoxCollider*>(component.get())) {
            _boxColliders.emplace_back(box);
            _boxXSizes.push_back(box->Size().x);
        }
    }
}

void ShipModelController::ToStartPosition(const glm::vec3& position, const glm::quat& rotation) {
    _isDestroyed = false;
    GetTransform().SetPosition(position);
    GetTransform().SetRotation(rotation);
    _currentShiftData = ShiftData(0.0f, 0.0f);
    _isShifting = false;
    _rotateRight.reset();
    _targetIncline = 0.0f;
    _controlBlockTimer = 0.0f;
    // Both fill values drop together, so Update sees no difference and the ship shrinks at once
    // through SetFill instead of easing down.
    _currentFillParameter = 0.0f;
    _targetFillParameter = 0.0f;
    _shift = 0.0f;
    _shiftProgress = 0.0f;
    _rotationAcceleration = 0.0f;
    _shipIncline = 0.0f;
    SetFill(0.0f);
}

void ShipModelController::ChangeShiftData(const ShiftData& sdata) {
    if (_controlBlockTimer == 0.0f) {
        i_ChangeShiftData(sdata);
    }
}

void ShipModelController::i_ChangeShiftData(const ShiftData& sdata) {
    _shiftProgress = 0.0f;
    _isShifting = true;
    _currentShiftData = sdata;
    // No value means no turn, true means right and false left; a change of side loses the built-up
    // turning speed.
    const std::optional<bool> dir = _shift == sdata.TargetShift
                                        ? std::nullopt
                                        : std::optional<bool>(_shift < sdata.TargetShift);
    if (dir != _rotateRight) {
        _rotationAcceleration = 0.0f;
        _rotateRight = dir;
    }
    if (_rotateRight) {
        // The limit is tested before adding, so the target roll may pass it by one request.
        const float diff = sdata.TargetShift - _shift;
        // At a target roll of 2.9 a request 0.5 to the right gives 3.4; the next one to the right
        // adds nothing, while one to the left still counts.
        if ((diff > 0.0f && _targetIncline < kSteeringInclineLimit) ||
            (diff <= 0.0f && _targetIncline > -kSteeringInclineLimit)) {
            _targetIncline += diff;
        }
    }
}

void ShipModelController::Move(const glm::vec3& pathPos, const glm::quat& pathRot, float t) {
    engine::core::Transform& transform = GetTransform();
    glm::vec3 d = kForward;
    if (_isShifting) {
        const ShiftData& data = _currentShiftData;
        // Progress runs from 0 to 1 at ShiftSpeed per second, so a narrow shift lasts as long as a
        // wide one. For a shift from 0 to 1, progress 0.25 gives a shift of 0.25 and a heading
        // blended half-way to LookDirection; at 0.5 the heading is LookDirection itself, and at 1
        // it is straight ahead again.
        _shiftProgress = StepToward(_shiftProgress, 1.0f, _playerSettings.ShiftSpeed() * t);
        _shift = engine::math::Lerp(data.SavedShift, data.TargetShift, _shiftProgress);
        // Not renormalised: the heading shortens a little half-way, which LookRotation ignores.
        d = _shiftProgress < 0.5f
                ? engine::math::Lerp(kForward, data.LookDirection, 2.0f * _shiftProgress)
                : engine::math::Lerp(data.LookDirection, kForward, 2.0f * (_shiftProgress - 0.5f));
        if (_shiftProgress == 1.0f) {
            _isShifting = false;
        }
    }
    // Set from the track point each time rather than added to, so errors do not pile up; a shift
    // of 1 is ROAD_WIDTH from the centre line.
    transform.SetPosition(pathPos + pathRot * (kRight * (_shift * GameConstants::ROAD_WIDTH)));

    const glm::quat current = transform.Rotation();
    // Compared with a level heading, so a ship that still rolls fails the test and goes on
    // righting itself even when its bow is on course.
    if (engine::math::Dot(current, engine::math::LookRotation(d, kUp)) <= kSameRotationDot) {
        const float x = transform.InverseTransformDirection(d).x;
        const std::optional<bool> side = x == 0.0f ? std::nullopt : std::optional<bool>(x > 0.0f);
        if (side != _rotateRight) {
            _rotationAcceleration = 0.0f;
            _rotateRight = side;
        } else {
            _rotationAcceleration =
                StepToward(_rotationAcceleration, _playerSettings.MaxRotationAcceleration(),
                           _playerSettings.RotationAcceleration() * t);
        }
        if (_targetIncline != _shipIncline) {
            // The roll follows its target by one unit per second but stops at 1, so a target of
            // 4.5 does not tilt the ship farther, only for longer.
            _shipIncline = std::clamp(StepToward(_shipIncline, _targetIncline, t), -1.0f, 1.0f);
        }
        glm::vec3 u = kUp;
        if (_shipIncline != 0.0f) {
            u = engine::math::AngleAxis(_shipIncline * GameConstants::MAX_SHIP_INCLINE,
                                        transform.Forward()) *
                kUp;
        }
        if (_targetIncline != 0.0f) {
            _targetIncline =
                StepToward(_targetIncline, 0.0f, GameConstants::SHIP_STABILIZATION_SPEED * t);
        }
        // One limit covers turn and roll together: an acceleration of 0 gives the plain
        // RotationSpeed, 1 gives twice that.
        const float maxDeg = _playerSettings.RotationSpeed() * (_rotationAcceleration + 1.0f) * t;
        transform.SetRotation(
            engine::math::RotateTowards(current, engine::math::LookRotation(d, u), maxDeg));
    }
    if (_controlBlockTimer > 0.0f) {
        _controlBlockTimer = StepToward(_controlBlockTimer, 0.0f, t);
    }
}

void ShipModelController::Hit(const glm::vec3& position, float force) {
    const glm::vec3 local = GetTransform().InverseTransformPoint(position);
    float target = 0.0f;
    // Struck from the right, the ship is pushed left: a force of 1 at shift 0.2 asks for -0.3.
    if (local.x > 0.0f) {
        _targetIncline += kHitIncline * force;
        target = _shift - kHitPush * force;
    } else {
        // From the left or dead ahead the roll is the full one whatever the force.
        _targetIncline += -kHitIncline;
        target = _shift + kHitPush * force;
    }
    // Starts from the present shift and replaces any running one; ShiftData clamps the target, so
    // a push from 0.8 to 1.3 ends at 1. The call also takes the push off the roll: from a level
    // start, 5 becomes 4.5 after a full push of 0.5.
    i_ChangeShiftData(ShiftData(_shift, target));
}

void ShipModelController::Destruction() {
    ObjectsPool::Instance(GetScene()).PlayEffect(GetTransform().Position(), EffectType::BigSplash);
    GameSound::Play(AudioEffectType::ShipCrushed);
    _isDestroyed = true;
}

void ShipModelController::SetPause(bool x) {
    _isPaused = x;
}

void ShipModelController::SetFillParameter(float x) {
    _targetFillParameter = x;
}

float ShipModelController::GetShipWidth() const {
    float width = 0.0f;
    for (const auto& box : _boxColliders) {
        if (box) {
            width = std::max(width, box->Size().x);
        }
    }
    return width;
}

void ShipModelController::Update() {
    if (_isPaused) {
        return;
    }
    const float dt = engine::core::Time::DeltaTime();
    if (_targetFillParameter != _currentFillParameter) {
        _currentFillParameter = StepToward(_currentFillParameter, _targetFillParameter,
                                           dt * GameConstants::SHIP_ENLARGE_SPEED);
        SetFill(_currentFillParameter);
        // Runs only while the fill moves. A factor of 0.25 at fill 0.5 becomes 0.25 x 0.75 =
        // 0.1875.
        if (AnimalsPack* pack =
                _playerController ? _playerController->ShippingAnimalsPack() : nullptr) {
            // A full deck stands at half the dispersion.
            pack->SetDispersionCf(_playerController->DispersionCf() *
                                  (1.0f - 0.5f * _currentFillParameter));
        }
    }
    if (_isDestroyed) {
        // Down in world space, because the ship's own down axis tips over with the pitch below.
        GetTransform().Translate(glm::vec3(0.0f, -kSinkSpeed * dt, 0.0f),
                                 engine::core::Space::World);
        GetTransform().Rotate(kRight, kSinkPitchSpeed * dt, engine::core::Space::Self);
    }
}

void ShipModelController::SetFill(float x) {
    if (_animator) {
        _animator->SetFloat(ANIMATOR_FILL_PARAMETER_KEY, x);
    }
    // A full ship is twice as wide as an empty one.
    SetCollidersXSize(x + 1.0f);
}

void ShipModelController::SetCollidersXSize(float scale) {
    for (std::size_t i = 0; i < _boxColliders.size(); ++i) {
        if (engine::physics::BoxCollider* box = _boxColliders[i].Get()) {
            // Scaled from the recorded width, not from the present one, so repeated calls do not
            // multiply up: 2 at scale 1.5 is 3 each time. The other two dimensions stay.
            const glm::vec3 size = box->Size();
            box->SetSize(glm::vec3(_boxXSizes[i] * scale, size.y, size.z));
        }
    }
}

void ShipModelController::Reflect(engine::assets::TypeBuilder<ShipModelController>& type) {
    type.Field("_animator", &ShipModelController::_animator);
    type.State("Shift", &ShipModelController::_shift)
        .State("_shiftProgress", &ShipModelController::_shiftProgress)
        .State("_rotationAcceleration", &ShipModelController::_rotationAcceleration)
        .State("_shipIncline", &ShipModelController::_shipIncline)
        .State("_targetIncline", &ShipModelController::_targetIncline)
        .State("_controlBlockTimer", &ShipModelController::_controlBlockTimer)
        .State("_currentFillParameter", &ShipModelController::_currentFillParameter)
        .State("_targetFillParameter", &ShipModelController::_targetFillParameter)
        .State("_currentShiftData", &ShipModelController::_currentShiftData)
        .State("_playerSettings", &ShipModelController::_playerSettings)
        .State("_boxColliders", &ShipModelController::_boxColliders)
        .State("_boxXSizes", &ShipModelController::_boxXSizes)
        .State("_isShifting", &ShipModelController::_isShifting)
        .State("_isPaused", &ShipModelController::_isPaused)
        .State("_isDestroyed", &ShipModelController::_isDestroyed);
}

}  // namespace FloeRunner
