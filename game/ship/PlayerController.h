#pragma once

#include <cstdint>
#include <string_view>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/assets/Reflect.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/crowd/ShipDeck.h"
#include "game/flow/GamePlayer.h"
#include "game/flow/GameSettings.h"
#include "game/flow/PlayerSettings.h"
#include "game/ship/PlayerStatus.h"
#include "game/ship/ShiftData.h"

namespace FloeRunner {

class AnimalsPack;
class GameManager;
class LevelSettings;
class PlayerCamera;
class ShipModelController;

/// The ship's logic, on the ship's root beside the ship model. In every physics step it moves a
/// point along the level's straight track at the ship's speed and checks the finish; once per
/// frame it hands that point and the latest steering request to the model. It carries the crowd
/// on the deck (made anew at every restart), takes the hits of icebergs and geysers (lives, lost
/// penguins, haptic pulses, the model's jolt), ends the run at the finish or with the last life,
/// and at the finish flies the crowd to the final platform.
class PlayerController : public GamePlayer, public ShipDeck {
public:
    /// Raised whenever the lives count is set.
    engine::core::Event<> HpChangeEvent;

    /// Lives left.
    std::int32_t LivesCount() const { return _livesCount; }
    /// Lives at the start of a run.
    std::int32_t TotalLivesCount() const { return _totalLivesCount; }
    int AnimalsCount() const override;
    int AnimalsMaxCount() const override;
    /// The ship's point on the track's centre line.
    const glm::vec3& PathPosition() const { return _pathPosition; }
    /// The track's orientation there; the identity on the straight track.
    const glm::quat& PathRotation() const { return _pathRotation; }
    /// The crowd on the deck; after the finish, the final platform's crowd.
    AnimalsPack* ShippingAnimalsPack() const override;
    float DispersionCf() const override { return _animalsDispersionCf; }
    PlayerStatus Status() const { return _status; }

    /// Takes the manager's tuning, prepares the ship model on this object and marks the
    /// controller woken and started.
    void Prepare(GameManager& gi) override;
    /// The camera rig that the restart puts back behind the ship.
    void AssignCameraController(PlayerCamera* cc);
    /// Takes the level and refills the lives.
    void LevelChanged(LevelSettings* ls) override;
    /// Idle -> FollowTrack; nothing in any other status.
    void StartRun() override;
    /// Asks for a sideways shift by `x` shift units (the track spans -1 to 1), built on the last
    /// request and clamped to the track; only while running the track.
    void MakeShift(float x);
    /// An iceberg at world `position` struck the ship (its middle when `hardHit`): a life and a
    /// share of the penguins; the last life sinks the ship and fails the run.
    void HitByIceberg(const glm::vec3& position, bool hardHit);
    /// A geyser at world `position` hit the ship: a share of the penguins, never a life.
    void HitByGeyser(const glm::vec3& position);
    void ChangeAnimalsCount(int x) override;
    /// Puts the distance run and the track point at the share `x` of the level's length (the
    /// test key, and tests that take the ship back); a running ship follows in its next late
    /// tick.
    void TEST_SetTrackPc(float x) override;

    /// The current game manager's player as a ship; null without a manager, a player, or when
    /// the player is not a ship.
    static PlayerController* OfCurrentManager();

    /// Declares the crowd's layout on the deck, and the run-time state.
    static void Reflect(engine::assets::TypeBuilder<PlayerController>& type);

protected:
    /// Back to the start line with a new, empty crowd; keeps the pause flag as it is.
    void LevelRestart() override;
    /// Moves the track point on and checks the finish, while running the track.
    void FixedUpdate() override;
    /// Hands the latest steering request and the track point to the model, while running.
    void LateUpdate() override;

private:
    /// Stores the lives count and raises HpChangeEvent.
    void SetLivesCount(std::int32_t x);
    /// Drops the share `share` of the deck crowd, truncated, flying off along `hitVector`.
    void DropShare(float share, const glm::vec3& hitVector);
    void WinSequence();
    /// Flies the crowd to a new pack on the final platform, which cheers once it has landed.
    engine::core::Routine MoveAnimalsToFinish();
    void CollectEvent(int x);

    std::int32_t _totalLivesCount = 0;
    glm::vec3 _pathPosition{0.0f};
    glm::quat _pathRotation{1.0f, 0.0f, 0.0f, 0.0f};
    engine::core::Ref<AnimalsPack> _shippingAnimalsPack;
    PlayerStatus _status = PlayerStatus::Idle;
    PlayerSettings _playerSettings;
    PlayerCamera* _cameraController = nullptr;
    /// The camera's life, so that a destroyed camera is not called.
    engine::core::LifeToken _cameraLife;
    engine::core::Ref<ShipModelController> _modelController;
    engine::core::Ref<GameManager> _gameManager;
    GameSettings _gameSettings;
    engine::core::Ref<LevelSettings> _levelSettings;
    float _animalCrowdXScale = 1.0f;
    float _animalCrowdZScale = 1.8f;
    float _deckHeight = 0.533f;
    float _animalsDispersionCf = 0.25f;
    bool _changeShiftData = false;
    ShiftData _newShiftData{0.0f, 0.0f};
    std::int32_t _livesCount = 0;
    float _travelledDistance = 0.0f;
};

}  // namespace FloeRunner
