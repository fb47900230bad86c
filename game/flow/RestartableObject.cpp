/*
 * Ties a gameplay object to the game manager's events for its lifetime: Awake subscribes it,
 * OnDestroy unsubscribes it, and a restart reaches LevelRestart only after Start has run.
 */
#include "game/flow/RestartableObject.h"

#include "engine/assets/TypeBuilder.h"
#include "game/flow/GameManager.h"

namespace FloeRunner {

void RestartableObject::Restart() {
    // The object is subscribed from Awake on, so a restart can arrive before Start. It is dropped
    // then, because an override of LevelRestart may need what its Start sets up.
    if (_awoken && _started) {
        LevelRestart();
    }
}

void RestartableObject::LevelChanged(LevelSettings* /*ls*/) {}

void RestartableObject::OnLevelDestroyed() {}

void RestartableObject::SetPause(bool x) {
    _isPaused = x;
}

void RestartableObject::Reflect(engine::assets::TypeBuilder<RestartableObject>& type) {
    type.State("_isPaused", &RestartableObject::_isPaused)
        .State("_awoken", &RestartableObject::_awoken)
        .State("_started", &RestartableObject::_started);
}

void RestartableObject::Awake() {
    GameManager& manager = GameManager::Instance(GetScene());
    manager.SubscribeToEvents(this);
    _awoken = true;
    _isPaused = manager.IsPaused();
}

void RestartableObject::Start() {
    _started = true;
}

void RestartableObject::OnDestroy() {
    if (GameManager* manager = GameManager::Current()) {
        manager->UnsubscribeFromEvents(this);
    }
}

void RestartableObject::LevelRestart() {
    _isPaused = GameManager::Instance(GetScene()).IsPaused();
}

}  // namespace FloeRunner
