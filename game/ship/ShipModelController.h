#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/assets/Reflect.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/flow/IPausable.h"
#include "game/flow/PlayerSettings.h"
#include "game/ship/ShiftData.h"

namespace engine::physics {
class BoxCollider;
}
namespace engine::render {
class Animator;
}

namespace FloeRunner {

class ShipDeck;

/// Moves and poses the ship on its root object, beside the player controller, which calls Move
/// once per frame with the ship's point on the track: the sideways shift (eased in over
/// 1 / ShiftSpeed seconds), the heading that turns toward the side it moves to and back, the
/// roll, the jolt of a hit, the width that grows with the crowd on deck (the animator's "Size"
/// and the box colliders), and the sinking. Not a restartable object: the player controller
/// resets it through ToStartPosition; it follows only the game manager's pause list.
class ShipModelController : public engine::core::Component, public IPausable {
public:
    /// The animator's float parameter that shows the fill, 0 (empty) to 1 (full).
    static constexpr std::string_view ANIMATOR_FILL_PARAMETER_KEY = "Size";

    /// Keeps the tuning and the deck, joins the pause list and takes the current pause flag, and
    /// remembers the box colliders of its object with their x sizes as the empty ship's.
    void Prepare(const PlayerSettings& settings, ShipDeck& pc);
    /// Back to the start: placed at `position` and `rotation`, level, straight, empty, afloat.
    void ToStartPosition(const glm::vec3& position, const glm::quat& rotation);
    /// Starts easing toward a steering request; ignored while the control block lasts.
    void ChangeShiftData(const ShiftData& sdata);
    /// Places the ship at `pathPos` plus its shift along the track's right (`pathRot`), up to
    /// ROAD_WIDTH either side, and turns and rolls it for `t` seconds.
    void Move(const glm::vec3& pathPos, const glm::quat& pathRot, float t);
    /// Jolts the ship away from a hit at world `position`: a push of 0.5 x `force` of a shift
    /// and a roll; it replaces any shift in progress.
    void Hit(const glm::vec3& position, float force);
    /// The big splash and the crash sound; the ship sinks from now until ToStartPosition.
    void Destruction();
    /// Follows the global pause flag: while paused the frame tick does nothing.
    void SetPause(bool x) override;
    /// The fill to grow or shrink toward: the deck crowd's share of its maximum.
    void SetFillParameter(float x);
    /// The largest x size among the box colliders as they are now; 0 without any.
    float GetShipWidth() const;
    /// Sideways position, -1 (left edge of the track) to 1 (right edge).
    float Shift() const { return _shift; }

    /// Declares `_animator`, and the run-time state.
    static void Reflect(engine::assets::TypeBuilder<ShipModelController>& type);

protected:
    /// Grows the fill toward its target, and sinks the ship once destroyed.
    void Update() override;

private:
    /// Applies a shift without the control-block test.
    void i_ChangeShiftData(const ShiftData& sdata);
    /// Every box collider's x size = its prepared one x `scale`.
    void SetCollidersXSize(float scale);
    void SetFill(float x);

    engine::core::Ref<engine::render::Animator> _animator;
    float _shift = 0.0f;
    float _shiftProgress = 0.0f;
    float _rotationAcceleration = 0.0f;
    float _shipIncline = 0.0f;
    float _targetIncline = 0.0f;
    float _controlBlockTimer = 0.0f;
    float _currentFillParameter = 0.0f;
    float _targetFillParameter = 0.0f;
    ShiftData _currentShiftData{0.0f, 0.0f};
    PlayerSettings _playerSettings;
    // The player controller on the same object: it lives as long as the model.
    ShipDeck* _playerController = nullptr;
    std::vector<engine::core::Ref<engine::physics::BoxCollider>> _boxColliders;
    std::vector<float> _boxXSizes;
    bool _isShifting = false;
    bool _isPaused = false;
    bool _isDestroyed = false;
    /// The side the ship last turned to: true = right; none before the first turn.
    std::optional<bool> _rotateRight;
};

}  // namespace FloeRunner
