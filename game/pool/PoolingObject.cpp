/*
 * Runs a pooled object's cycle between its pool cell and a holder. Activate hands it out with a
 * fresh lifetime, Update counts that down and returns it through ObjectsPool, and DisableByPool
 * parks it inactive. Recycling skips the parking and goes through Reactivate while the object
 * stays active. Both ways run ClearData, which wipes the last use before a new owner is set.
 */
#include "game/pool/PoolingObject.h"

#include <glm/vec3.hpp>

#include "engine/assets/TypeBuilder.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/tween/Tweens.h"
#include "game/flow/GameManager.h"
#include "game/pool/ObjectsPool.h"

namespace FloeRunner {

namespace {

// Below this world height an object has fallen out of the world.
constexpr float kFallHeight = -10.0f;

void StopRoutinesIn(engine::core::GameObject& object) {
    for (const auto& component : object.Components()) {
        component->StopAllRoutines();
    }
    for (engine::core::Transform* child : object.GetTransform().Children()) {
        StopRoutinesIn(child->GetGameObject());
    }
}

}  // namespace

// The object becomes active last, once its owner, timer and pause flag are set.
void PoolingObject::Activate(engine::core::GameObject* owner) {
    _waitInPool = false;
    _owner = owner;
    _timer = _lifetime;
    _isPaused = GameManager::Instance(GetScene()).IsPaused();
    GetGameObject().SetActive(true);
}

// ClearData drops the old owner, so the new one must be set after it.
void PoolingObject::Reactivate(engine::core::GameObject* newOwner) {
    ClearData();
    _owner = newOwner;
    _waitInPool = false;
}

void PoolingObject::DisableByPool(engine::core::Transform& host) {
    if (_waitInPool) {
        return;
    }
    ClearData();
    _waitInPool = true;
    // ClearData has just unparented the object, so it goes under the host afterwards.
    GetTransform().SetParent(&host);
    GetGameObject().SetActive(false);
}

void PoolingObject::ClearData() {
    if (_isDestroyed) {
        return;
    }
    StopRunningWork();
    if (_clearRigidbodyOnDisable) {
        if (auto* body = GetGameObject().GetComponent<engine::physics::Rigidbody>()) {
            body->SetVelocity(glm::vec3(0.0f));
            body->SetAngularVelocity(glm::vec3(0.0f));
            body->ResetCenterOfMass();
            body->ResetInertiaTensor();
        }
    }
    _owner = nullptr;
    GetTransform().SetParent(nullptr);
}

void PoolingObject::StopRunningWork() {
    // Deactivating stops routines, but a recycled object stays active; a tween outlives both,
    // and trigger contacts would end only at the next physics step.
    StopRoutinesIn(GetGameObject());
    if (engine::tween::Tweens* tweens = engine::tween::Tweens::Current()) {
        tweens->CancelTree(GetGameObject());
    }
    if (engine::physics::PhysicsWorld* world = engine::physics::PhysicsWorld::Current()) {
        world->EndContacts(GetGameObject());
    }
}

void PoolingObject::Reflect(engine::assets::TypeBuilder<PoolingObject>& type) {
    type.Base<RestartableObject>()
        .Field("_type", &PoolingObject::_type)
        .Field("_lifetime", &PoolingObject::_lifetime)
        .Field("_destroyByTimer", &PoolingObject::_destroyByTimer)
        .Field("_clearRigidbodyOnDisable", &PoolingObject::_clearRigidbodyOnDisable);
    type.State("WaitInPool", &PoolingObject::_waitInPool)
        .State("IsDestroyed", &PoolingObject::_isDestroyed)
        .State("_owner", &PoolingObject::_owner)
        .State("_timer", &PoolingObject::_timer);
}

void PoolingObject::Update() {
    if (_isPaused || !_destroyByTimer) {
        return;
    }
    // Only unpaused time counts, so the default lifetime of 5 seconds is stretched by a pause.
    _timer -= engine::core::Time::DeltaTime();
    // The fall check shares the early return above: with _destroyByTimer off, a fallen object is
    // not returned here.
    if (_timer <= 0.0f || GetTransform().Position().y < kFallHeight) {
        ObjectsPool::Instance(GetScene()).ReturnToPool(*this);
    }
}

void PoolingObject::LevelRestart() {
    RestartableObject::LevelRestart();
    // An owned object is left to its holder, and a waiting one is skipped because the pool would
    // refuse it with a warning.
    if (!_waitInPool && !_owner) {
        if (ObjectsPool* pool = ObjectsPool::Current()) {
            pool->ReturnToPool(*this);
        }
    }
}

void PoolingObject::OnDestroy() {
    RestartableObject::OnDestroy();
    // The pool's cells read this flag to drop the object from their count.
    _isDestroyed = true;
}

}  // namespace FloeRunner
