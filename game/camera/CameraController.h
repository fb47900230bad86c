#pragma once

#include <optional>

#include <glm/vec3.hpp>

#include "engine/assets/Reflect.h"
#include "engine/core/Ref.h"
#include "game/camera/ViewMode.h"
#include "game/flow/CameraSettings.h"
#include "game/flow/GameCamera.h"
#include "game/ship/PlayerCamera.h"

namespace engine::core {
class GameObject;
class Transform;
}  // namespace engine::core
namespace engine::render {
class Camera;
}

namespace FloeRunner {

class PlayerController;

/// The camera rig: it waits behind the ship from every level restart, follows the ship's point on
/// the track from the session start, and offers the cinematic moves below (blends between the
/// track and the ship framing, moves, turns, approaching and following a transform). Every move
/// runs in the late frame tick, so it sees where the ship is in the current frame; while paused
/// the rig stays where it is.
class CameraController : public GameCamera, public PlayerCamera {
public:
    /// The camera on the rig's child, set in the template; penguins turn to face it.
    engine::render::Camera* Camera() const { return _cam.Get(); }
    /// The mode of the current late frame ticks.
    ViewMode CurrentViewMode() const { return _viewMode; }

    /// Once, from the game manager's start-up: takes the manager's tuning and player, fits the
    /// field of view (60 to 80 degrees) and the camera's distance to the screen's shape, listens
    /// for the session start and becomes the player's camera.
    void Prepare(GameManager& gm) override;
    /// At once behind the ship, still (Await); the player controller's level restart calls it.
    void ToStartPosition() override;
    /// Runs one late frame tick at once.
    void LevelChanged(LevelSettings* ls) override;

    /// Starts a timed transition of the shift value toward `endShift`.
    void ApplyShift(float endShift);
    /// Blends from the track framing to the ship framing in one second, then FollowChar.
    void SwitchFromPathToChar();
    /// Blends back to the track framing, then FollowPath.
    void SwitchBackToPath();
    /// At once to `t`'s follow offset, facing its framing point, and FollowPath.
    void SYSTEM_Teleport(const engine::core::Transform& t);
    /// Session start: follows the ship's point on the track.
    void GameStarted();

    /// Moves to `position` while turning to look along `lookDirection`; 1 / speed-scaled timing.
    void MoveTo(const glm::vec3& position, const glm::vec3& lookDirection, float speed = 1.0f);
    /// Moves to `t`'s position while turning to look along its forward axis.
    void MoveTo(const engine::core::Transform& t, float speed = 1.0f);
    /// Moves to `position` while turning to face `lookPoint`.
    void MoveAndLook(const glm::vec3& position, const glm::vec3& lookPoint, float speed = 1.0f);
    /// Moves to `position` at `speed` while facing `target` every frame, then Await; `target`
    /// must stay for the move (while it is gone the rig stays still).
    void MoveAndLook(const glm::vec3& position, engine::core::Transform& target, float speed);
    /// Stays where it is and turns to face `lookPoint`, `rotationSpeedMultiplier` times as fast.
    void LookAt(const glm::vec3& lookPoint, float rotationSpeedMultiplier);
    /// Approaches `t`'s local point `lookDir` while turning to `t`'s position +
    /// `i_lookPointCorrection`, tracking `t` as it moves, then stays locked to it (FollowTarget).
    /// `t` must stay while it is followed (while it is gone the rig stays still).
    void Follow(engine::core::Transform& t, const glm::vec3& lookDir,
                const glm::vec3& i_lookPointCorrection, float speed);

    /// Declares `_cam` and the run-time state.
    static void Reflect(engine::assets::TypeBuilder<CameraController>& type);

protected:
    void LateUpdate() override;

private:
    /// A place for the rig and the point it faces from there.
    struct Framing {
        glm::vec3 place;
        glm::vec3 point;
    };

    void Tick(float dt);
    /// Behind the ship's point on the track; advances the shift transition. None without a ship.
    std::optional<Framing> GetPathPoint(float dt);
    /// Behind the ship's own transform. None without a ship.
    std::optional<Framing> GetCharPoint() const;
    /// At the followed transform's offset. None while it is gone.
    std::optional<Framing> GetFollowPoint() const;

    void Place(const Framing& framing);
    /// Moves the rig toward `destination` by the fraction `k` of the distance.
    void BlendPosition(const glm::vec3& destination, float k);
    /// Turns the rig toward looking along `direction` by `k`; a zero direction keeps the turn.
    void BlendRotation(const glm::vec3& direction, float k);
    void StartInterpolation(const glm::vec3& targetPos, const glm::vec3& lookPoint,
                            float repositionMultiplier, float rotationMultiplier, float lerpPosVal,
                            bool interpolateLookToPoint);
    /// Clears both progress values and both multipliers at the end of a cinematic move.
    void EndMove();

    engine::core::Ref<engine::render::Camera> _cam;
    bool _interpolateLookToPoint = true;
    float _lerpPosVal = 0.0f;
    float _lerpRotVal = 0.0f;
    float _specialRotationMultiplier = 1.0f;
    float _specialRepositionMultiplier = 1.0f;
    float _prevShift = 0.0f;
    float _progress = 0.0f;
    float _endShift = 0.0f;
    float _currentShift = 0.0f;
    ViewMode _viewMode = ViewMode::Await;
    ViewMode _interpolationNextStep = ViewMode::Await;
    engine::core::Ref<GameManager> _gameManager;
    engine::core::Ref<PlayerController> _playerController;
    /// The followed or faced transform's object.
    engine::core::Ref<engine::core::GameObject> _target;
    glm::vec3 _targetPos{0.0f};
    glm::vec3 _lookPoint{0.0f};
    glm::vec3 _savedLookDir{0.0f};
    glm::vec3 _lookPointCorrection{0.0f};
    CameraSettings _cameraSettings;
};

}  // namespace FloeRunner
