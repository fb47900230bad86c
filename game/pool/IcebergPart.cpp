/*
 * Sinks a fragment of a broken iceberg and plays one splash when it passes the water line.
 * Activate fetches the body and re-arms the splash, Update pushes and checks the height after the
 * base tick, and ClearData undoes the scaling before the fragment is used again.
 */
#include "game/pool/IcebergPart.h"

#include <glm/vec3.hpp>

#include "engine/assets/TypeBuilder.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "game/flow/GameConstants.h"
#include "game/pool/EffectType.h"
#include "game/pool/ObjectsPool.h"

namespace FloeRunner {

namespace {
// Momentum taken off along -Y in every frame, in newton seconds.
constexpr float kSinkImpulse = 1.0f;
}  // namespace

void IcebergPart::Activate(engine::core::GameObject* owner) {
    PoolingObject::Activate(owner);
    _rigidBody = GetGameObject().GetComponent<engine::physics::Rigidbody>();
    _isSplashed = false;
}

void IcebergPart::ClearData() {
    if (IsDestroyed()) {
        return;
    }
    PoolingObject::ClearData();
    // Set after the base call, which unparents the fragment while keeping its world placement and
    // so may change the local scale.
    GetTransform().SetLocalScale(glm::vec3(1.0f));
}

void IcebergPart::Reflect(engine::assets::TypeBuilder<IcebergPart>& type) {
    type.Base<PoolingObject>().State("_isSplashed", &IcebergPart::_isSplashed);
}

void IcebergPart::Update() {
    PoolingObject::Update();
    // A parked fragment keeps what ClearData left it: no push, no splash.
    if (WaitInPool()) {
        return;
    }
    if (_rigidBody) {
        _rigidBody->AddForce(glm::vec3(0.0f, -kSinkImpulse, 0.0f),
                             engine::physics::ForceMode::Impulse);
    }
    const glm::vec3 position = GetTransform().Position();
    if (!_isSplashed && position.y < GameConstants::WATER_HEIGHT) {
        if (ObjectsPool* pool = ObjectsPool::Current()) {
            pool->PlayEffect(glm::vec3(position.x, GameConstants::WATER_HEIGHT, position.z),
                             EffectType::BigSplash);
        }
        // Set even when there is no pool to play the effect, so the crossing is handled once.
        _isSplashed = true;
    }
}

}  // namespace FloeRunner
