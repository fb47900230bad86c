/*
 * Runs a gate that adds to the ship's crowd once and then stays spent until the level restarts.
 * Start sets the gate up and opens it: _isActive begins false, so a hit before Start does nothing.
 * A hit by a collider with the player's tag closes the gate, sends the crowd's count through
 * GainFor and passes the result to the pack on the deck. LevelRestart undoes what the hit changed
 * on the collider, the label and the circle.
 */
#include "game/crowd/Multiplier.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

#include "engine/assets/TypeBuilder.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Text.h"
#include "game/crowd/AnimalsPack.h"
#include "game/crowd/ShipDeck.h"
#include "game/flow/GameSound.h"
#include "game/pool/ObjectsPool.h"

namespace FloeRunner {

void Multiplier::Reflect(engine::assets::TypeBuilder<Multiplier>& type) {
    type.Base<RestartableObject>()
        .Field("_multiplierValue", &Multiplier::_multiplierValue)
        .Field("_label", &Multiplier::_label)
        .Field("_markingCircle", &Multiplier::_markingCircle);
    type.State("_savedColor", &Multiplier::_savedColor).State("_isActive", &Multiplier::_isActive);
}

void Multiplier::Start() {
    _started = true;
    _collider = GetGameObject().GetComponent<engine::physics::SphereCollider>();
    if (_collider) {
        _collider->SetTrigger(true);
    }
    if (_label) {
        _label->SetText("X" + std::to_string(_multiplierValue));
    }
    if (_markingCircle) {
        // Read here because a hit turns the circle white: saved any later, white could become the
        // colour that a restart brings back.
        _savedColor = _markingCircle->Color();
        ObjectsPool::Instance(GetScene()).PrepareEffect(EffectType::MultiplierEffect);
    }
    _isActive = true;
}

int Multiplier::GainFor(int count) const {
    // Wide, and cut to what a count can say: a level's value may be any 32-bit number, and the
    // crowd stops at its maximum anyway.
    const std::int64_t gain = std::int64_t{count} * _multiplierValue;
    // With the value 2, a count of 10 gives a gain of 20. With the value 2000000000, a count of
    // 100 gives 200000000000, which is cut to 2147483647.
    return static_cast<int>(std::clamp<std::int64_t>(gain, std::numeric_limits<std::int32_t>::min(),
                                                     std::numeric_limits<std::int32_t>::max()));
}

void Multiplier::OnTriggerEnter(engine::physics::Collider& col) {
    if (!_isActive || !col.GetGameObject().CompareTag(ShipDeck::PLAYER_TAG)) {
        return;
    }
    if (_collider) {
        _collider->SetEnabled(false);
    }
    if (_label) {
        _label->SetEnabled(false);
    }
    // Cleared before the deck is looked up, so the gate is spent even when there is no deck or no
    // pack to add to.
    _isActive = false;
    ShipDeck* deck = ShipDeck::OfCurrentPlayer();
    if (AnimalsPack* pack = deck ? deck->ShippingAnimalsPack() : nullptr) {
        pack->ChangeAnimalsCount(GainFor(pack->Count()));
    }
    if (_markingCircle) {
        if (ObjectsPool* pool = ObjectsPool::Current()) {
            pool->PlayEffect(_markingCircle->GetTransform().Position(),
                             EffectType::MultiplierEffect);
        }
        _markingCircle->SetColor(glm::vec4(1.0f));
    }
    GameSound::Play(AudioEffectType::MultiplierSound);
}

void Multiplier::LevelRestart() {
    RestartableObject::LevelRestart();
    if (_markingCircle) {
        _markingCircle->SetColor(_savedColor);
    }
    if (_collider) {
        _collider->SetEnabled(true);
    }
    _isActive = true;
    if (_label) {
        _label->SetEnabled(true);
    }
}

}  // namespace FloeRunner
