/*
 * Runs a level attempt, with `_status` deciding whether steps, steering and hits have an effect.
 * Prepare comes first, since it supplies the tuning and the model; LevelChanged then sets the
 * lives, and LevelRestart builds a new crowd and returns to Idle. MakeShift only stores a request
 * and FixedUpdate only moves the track point; LateUpdate passes both to the model. A win or the
 * loss of the last life takes the status out of FollowTrack, and the ship stays out of play until
 * the next restart.
 */
#include "game/ship/PlayerController.h"

#include <algorithm>
#include <string>

#include "engine/assets/StructFields.h"
#include "engine/assets/TypeBuilder.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Rotation.h"
#include "engine/platform/Haptics.h"
#include "game/crowd/AnimalsPack.h"
#include "game/crowd/CrowdDemand.h"
#include "game/crowd/SpareCrowds.h"
#include "game/flow/GameConstants.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelSettings.h"
#include "game/pool/ObjectType.h"
#include "game/pool/ObjectsPool.h"
#include "game/ship/PlayerCamera.h"
#include "game/ship/ShipModelController.h"

namespace FloeRunner {

namespace {

using engine::platform::Haptics;

const glm::vec3 kUp(0.0f, 1.0f, 0.0f);
const glm::vec3 kForward(0.0f, 0.0f, 1.0f);
// glm's constructor takes w first, so this is the rotation that turns nothing.
const glm::quat kIdentity(1.0f, 0.0f, 0.0f, 0.0f);

// Forces scale the model's sideways push of half a shift unit: 1 moves the ship by 0.5, 0.5 by
// 0.25 and 0.25 by 0.125.
constexpr float kHardHitForce = 1.0f;
constexpr float kGlancingHitForce = 0.5f;
constexpr float kGeyserHitForce = 0.25f;
// The final platform's crowd: spread wide, and the ship's crowd flies there slowly.
constexpr float kFinalDispersionCf = 0.2f;
constexpr float kFinalCrowdScale = 3.0f;
constexpr float kFinishFlySpeedCf = 0.1f;

}  // namespace

PlayerController* PlayerController::OfCurrentManager() {
    GameManager* manager = GameManager::Current();
    return manager ? dynamic_cast<PlayerController*>(manager->PlayerController()) : nullptr;
}

int PlayerController::AnimalsCount() const {
    const AnimalsPack* pack = ShippingAnimalsPack();
    return pack ? pack->Count() : 0;
}

int PlayerController::AnimalsMaxCount() const {
    const AnimalsPack* pack = ShippingAnimalsPack();
    return pack ? pack->MaxCount() : 0;
}

AnimalsPack* PlayerController::ShippingAnimalsPack() const {
    return _shippingAnimalsPack.Get();
}

void PlayerController::Prepare(GameManager& gi) {
    _gameManager = gi;
    _gameSettings = gi.GameSettings();
    _playerSettings = gi.PlayerSettings();
    _status = PlayerStatus::Idle;
    _modelController = GetGameObject().GetComponent<ShipModelController>();
    // The methods of a run call the model without a null test, so a missing one is added here
    // instead of being left empty.
    if (!_modelController) {
        engine::core::Log::Error("PlayerController: \"" + GetGameObject().Path() +
                                 "\" has no ShipModelController; adding one");
        _modelController = &GetGameObject().AddComponent<ShipModelController>();
    }
    _modelController->Prepare(_playerSettings, *this);
    _awoken = true;
    _started = true;
}

// The raw pointer cannot tell when the camera dies, so a life token is taken from the same object,
// reached by a cast across to the engine's Object.
void PlayerController::AssignCameraController(PlayerCamera* cc) {
    _cameraController = cc;
    _cameraLife = engine::core::LifeToken(dynamic_cast<const engine::core::Object*>(cc));
}

void PlayerController::LevelChanged(LevelSettings* ls) {
    _levelSettings = ls;
    _totalLivesCount = _gameSettings.MaxLives();
    SetLivesCount(_totalLivesCount);
}

void PlayerController::LevelRestart() {
    // Only the player that the manager prepared runs the level; another one in the scene waits.
    if (!_modelController) {
        return;
    }
    // A finish routine from the last run may still be waiting for its crowd to land; it must not
    // go on into the new run.
    StopAllRoutines();
    _travelledDistance = 0.0f;
    // A request left over from the last run would steer the new one, and MakeShift adds to the
    // stored target, so both go back to the centre.
    _changeShiftData = false;
    _newShiftData = ShiftData(0.0f, 0.0f);
    _pathPosition = glm::vec3(0.0f);
    _pathRotation = kIdentity;
    _modelController->ToStartPosition(_pathPosition, _pathRotation);

    // After a finish this is the crowd on the final platform, because MoveAnimalsToFinish replaced
    // the reference.
    if (AnimalsPack* old = ShippingAnimalsPack(); old && !old->IsDestroyPending()) {
        old->ClearAndDestroy();
    }
    AnimalsPack& pack =
        AnimalsPack::Create(GetScene(), 0, _gameSettings.MaxAnimalsOnShip(), &GetTransform());
    _shippingAnimalsPack = pack;
    pack.GetTransform().SetLocalPosition(glm::vec3(0.0f, _deckHeight, 0.0f));
    pack.ChangePercentEvent.Add(_modelController.Get(), &ShipModelController::SetFillParameter);
    pack.SetCrowdScale(_animalCrowdXScale, _animalCrowdZScale);
    // The model sets the dispersion only while its fill is changing, and its fill has just been
    // put to zero, so a new pack gets the empty ship's value here.
    pack.SetDispersionCf(_animalsDispersionCf);
    pack.ChangeCountEvent.Add(this, &PlayerController::CollectEvent);
    // The crowds of the level are made before the first tap rather than while it sails.
    if (const LevelSettings* level = _levelSettings.Get()) {
        const int penguins =
            CrowdDemand::ForLevel(level->GetGameObject(), _gameSettings.MaxAnimalsOnShip());
        if (penguins > 0) {
            ObjectsPool::Instance(GetScene()).Reserve(ObjectType::Penguin, penguins);
        }
        SpareCrowds::KeepReady(GetScene(), CrowdDemand::CrowdsForLevel(level->GetGameObject()));
    }

    if (_cameraLife.Alive()) {
        _cameraController->ToStartPosition();
    }
    SetLivesCount(_totalLivesCount);
    _status = PlayerStatus::Idle;
}

// Leaves Idle only, so a finished or sunk ship needs LevelRestart before it can sail again.
void PlayerController::StartRun() {
    if (_status == PlayerStatus::Idle) {
        _status = PlayerStatus::FollowTrack;
    }
}

void PlayerController::FixedUpdate() {
    if (_status != PlayerStatus::FollowTrack || _isPaused) {
        return;
    }
    const float step = engine::core::Time::DeltaTime() * _playerSettings.PlayerSpeed();
    _pathPosition += kForward * step;
    _travelledDistance += step;
    _pathRotation = kIdentity;
    // A step rarely ends exactly on the line: with a length of 100, 99.9 plus 0.2 gives 100.1 and
    // still wins. Without a level the run has no finish.
    if (_levelSettings && _travelledDistance >= _levelSettings->Length()) {
        WinSequence();
    }
}

void PlayerController::LateUpdate() {
    if (_isPaused || _status != PlayerStatus::FollowTrack) {
        return;
    }
    // Handed over before Move so that the shift begins in this frame, and only once, because the
    // model restarts its shift progress at each request.
    if (_changeShiftData) {
        _modelController->ChangeShiftData(_newShiftData);
        _changeShiftData = false;
    }
    _modelController->Move(_pathPosition, _pathRotation, engine::core::Time::DeltaTime());
}

void PlayerController::MakeShift(float x) {
    if (_status != PlayerStatus::FollowTrack) {
        return;
    }
    // Built on the last request, not on where the model is: quick drags add up.
    const float target = std::clamp(_newShiftData.TargetShift + x, -1.0f, 1.0f);
    const float shift = _modelController->Shift();
    // With the ship at the right edge, shift 1, a further drag of 0.2 is clamped from 1.2 back to
    // 1 and ends here.
    if (target == shift) {
        return;
    }
    _changeShiftData = true;
    _newShiftData = ShiftData(shift, target);
}

void PlayerController::HitByIceberg(const glm::vec3& position, bool hardHit) {
    if (_status != PlayerStatus::FollowTrack) {
        return;
    }
    // Points from the iceberg to the ship, so the penguins fly off away from the ice.
    const glm::vec3 hitVector = GetTransform().Position() - position;
    if (_livesCount == 1) {
        SetLivesCount(0);
        // From here on steps, steering and further hits return early, so the run fails only once
        // and Move no longer overrides the position of the sinking model.
        _status = PlayerStatus::Destroyed;
        if (AnimalsPack* pack = ShippingAnimalsPack()) {
            pack->DropAnimals(pack->Count(), hitVector);
        }
        if (_gameManager) {
            _gameManager->EndGame(false);
        }
        _modelController->Destruction();
        // The manager's fail outcome gives a second one.
        Haptics::Failure();
        return;
    }
    SetLivesCount(_livesCount - 1);
    DropShare(hardHit ? _gameSettings.HardIcebergAnimalsDrop() : _gameSettings.IcebergAnimalsDrop(),
              hitVector);
    hardHit ? Haptics::Heavy() : Haptics::Medium();
    _modelController->Hit(position, hardHit ? kHardHitForce : kGlancingHitForce);
}

void PlayerController::HitByGeyser(const glm::vec3& position) {
    if (_status != PlayerStatus::FollowTrack) {
        return;
    }
    DropShare(_gameSettings.GeyserAnimalsDrop(), GetTransform().Position() - position);
    Haptics::Light();
    _modelController->Hit(position, kGeyserHitForce);
}

void PlayerController::ChangeAnimalsCount(int x) {
    if (AnimalsPack* pack = ShippingAnimalsPack()) {
        pack->ChangeAnimalsCount(x);
    }
}

void PlayerController::TEST_SetTrackPc(float x) {
    if (_levelSettings) {
        _travelledDistance = _levelSettings->Length() * x;
        // The track point goes with the distance, so the ship meets what stands there again.
        _pathPosition = kForward * _travelledDistance;
        _pathRotation = kIdentity;
    }
}

void PlayerController::SetLivesCount(std::int32_t x) {
    _livesCount = x;
    // Raised after the store, so that handlers read the new count, and also when the value has not
    // changed.
    HpChangeEvent.Raise();
}

void PlayerController::DropShare(float share, const glm::vec3& hitVector) {
    AnimalsPack* pack = ShippingAnimalsPack();
    if (!pack) {
        return;
    }
    // Toward zero: 7 penguins and a half share lose 3.
    const int drop = static_cast<int>(share * static_cast<float>(pack->Count()));
    pack->DropAnimals(drop, hitVector);
}

void PlayerController::WinSequence() {
    // Set first, so that FixedUpdate does not come here again in the next step and start a second
    // flight.
    _status = PlayerStatus::Finished;
    // The result is counted from the deck crowd as it is now, before it flies off.
    if (_gameManager) {
        _gameManager->EndGame(true);
    }
    StartRoutine(MoveAnimalsToFinish());
}

engine::core::Routine PlayerController::MoveAnimalsToFinish() {
    AnimalsPack& finalPack =
        AnimalsPack::CreateInRun(GetScene(), 0, GameConstants::MAX_ANIMALS_COUNT, nullptr);
    const glm::vec3 platform =
        _levelSettings ? _levelSettings->FinalPlatformPosition() : _pathPosition;
    finalPack.GetTransform().SetPosition(platform);
    // Facing back along the track, toward the arriving ship.
    finalPack.GetTransform().SetRotation(engine::math::AngleAxis(180.0f, kUp));
    finalPack.SetDispersionCf(kFinalDispersionCf);
    finalPack.SetCrowdScale(kFinalCrowdScale, kFinalCrowdScale);
    if (AnimalsPack* pack = ShippingAnimalsPack()) {
        pack->FlyTo(&finalPack, kFinishFlySpeedCf);
    }
    // Replaced only after FlyTo, because the deck crowd is looked up through this reference; from
    // now on the animal counts come from the new pack.
    _shippingAnimalsPack = finalPack;
    const engine::core::Ref<AnimalsPack> landed(finalPack);
    // Tested anew after each wait, because the pack may be destroyed meanwhile; the local
    // reference stays on this pack even if the member changes.
    while (landed && landed->Status() != AnimalStatus::Idle) {
        co_await engine::core::WaitFrames{};
    }
    if (landed) {
        landed->MakeJoy();
    }
}

void PlayerController::CollectEvent(int x) {
    // Passes the change on unaltered, so that listeners stay with the player while packs come and
    // go at restarts.
    AnimalsChangeCountEvent.Raise(x);
}

void PlayerController::Reflect(engine::assets::TypeBuilder<PlayerController>& type) {
    type.Base<RestartableObject>()
        .Field("_animalCrowdXScale", &PlayerController::_animalCrowdXScale)
        .Field("_animalCrowdZScale", &PlayerController::_animalCrowdZScale)
        .Field("_deckHeight", &PlayerController::_deckHeight)
        .Field("_animalsDispersionCf", &PlayerController::_animalsDispersionCf);
    type.State("TotalLivesCount", &PlayerController::_totalLivesCount)
        .State("PathPosition", &PlayerController::_pathPosition)
        .State("PathRotation", &PlayerController::_pathRotation)
        .State("ShippingAnimalsPack", &PlayerController::_shippingAnimalsPack)
        .State("_status", &PlayerController::_status)
        .State("_playerSettings", &PlayerController::_playerSettings)
        .State("_modelController", &PlayerController::_modelController)
        .State("_gameManager", &PlayerController::_gameManager)
        .State("_gameSettings", &PlayerController::_gameSettings)
        .State("_levelSettings", &PlayerController::_levelSettings)
        .State("_changeShiftData", &PlayerController::_changeShiftData)
        .State("_newShiftData", &PlayerController::_newShiftData)
        .State("_livesCount", &PlayerController::_livesCount)
        .State("_travelledDistance", &PlayerController::_travelledDistance);
}

}  // namespace FloeRunner
