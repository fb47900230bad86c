/*
 * Keeps one crowd of penguins standing at a spot and hands it over when a collider with the
 * player's tag enters the trigger. Start and LevelRestart arm the spot, and OnTriggerEnter disarms
 * it and lets go of the pack. The empty pack reference it leaves behind is what later makes
 * LevelRestart build a new crowd.
 */
#include "game/crowd/AnimalsPoint.h"

#include "engine/assets/TypeBuilder.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "game/crowd/AnimalsPack.h"
#include "game/crowd/ShipDeck.h"
#include "game/flow/GameSound.h"

namespace FloeRunner {

void AnimalsPoint::Reflect(engine::assets::TypeBuilder<AnimalsPoint>& type) {
    type.Base<RestartableObject>()
        .Field("_animalsCount", &AnimalsPoint::_animalsCount)
        .Field("_spawnPoint", &AnimalsPoint::_spawnPoint)
        .Field("_correctionVector", &AnimalsPoint::_correctionVector);
    type.State("_animalsPack", &AnimalsPoint::_animalsPack)
        .State("_isActive", &AnimalsPoint::_isActive);
}

void AnimalsPoint::Start() {
    _started = true;
    _collider = GetGameObject().GetComponent<engine::physics::Collider>();
    if (_collider) {
        _collider->SetTrigger(true);
    }
    _isActive = true;
    RespawnAnimals();
}

void AnimalsPoint::RespawnAnimals() {
    engine::core::Transform& spot = GetTransform();
    // The new pack keeps its world placement when put under the spot, so it must be placed
    // afterwards.
    AnimalsPack& pack = AnimalsPack::Create(GetScene(), _animalsCount, 100, &spot);
    engine::core::Transform& crowd = pack.GetTransform();
    if (!_spawnPoint) {
        crowd.SetLocalPosition(_correctionVector);
        crowd.SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    } else {
        const engine::core::Transform& spawn = _spawnPoint->GetTransform();
        crowd.SetPosition(spawn.Position());
        crowd.SetLocalRotation(spawn.Rotation());
    }
    _animalsPack = pack;
}

void AnimalsPoint::OnTriggerEnter(engine::physics::Collider& col) {
    if (!_isActive || !col.GetGameObject().CompareTag(ShipDeck::PLAYER_TAG)) {
        return;
    }
    // Cleared first, so that a further touch in the same run returns early and cannot launch the
    // crowd twice.
    _isActive = false;
    GameSound::Play(AudioEffectType::Penguins);
    if (_collider) {
        _collider->SetEnabled(false);
    }
    if (_animalsPack) {
        // Without a deck the target is null, and the penguins go back to the pool instead of
        // joining a crowd.
        ShipDeck* deck = ShipDeck::OfCurrentPlayer();
        _animalsPack->FlyTo(deck ? deck->ShippingAnimalsPack() : nullptr, 1.0f);
    }
    _animalsPack = nullptr;
}

void AnimalsPoint::LevelRestart() {
    RestartableObject::LevelRestart();
    // A crowd nobody took is still standing here and is kept; making another would put two on the
    // spot.
    if (!_animalsPack) {
        RespawnAnimals();
    }
    _isActive = true;
    if (_collider) {
        _collider->SetEnabled(true);
    }
}

}  // namespace FloeRunner
