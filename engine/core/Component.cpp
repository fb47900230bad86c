/*
 * Reaches the transform and scene through the owning object, and notes which tick stages a class
 * leaves to the base hooks. Most calls here therefore need the component to be on an object.
 */
#include "engine/core/Component.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace engine::core {

Component::~Component() = default;

Transform& Component::GetTransform() const {
    return _gameObject->GetTransform();
}
Scene& Component::GetScene() const {
    return _gameObject->GetScene();
}

void Component::SetEnabled(bool enabled) {
    if (_enabled == enabled) {
        return;
    }
    _enabled = enabled;
    // Without an object there is no scene to tell, so only the flag is kept.
    if (_gameObject) {
        GetScene().Refresh(*this);
    }
}

bool Component::IsActiveAndEnabled() const {
    return _enabled && _gameObject->ActiveInHierarchy();
}

bool Component::IsDestroyPending() const {
    return _destroyPending;
}

void Component::FixedUpdate() {
    // Bits add up by stage: FixedUpdate sets 1, Update 2 and LateUpdate 4.
    _idleStages |= StageBit(kFixedUpdateStage);
}
void Component::Update() {
    _idleStages |= StageBit(kUpdateStage);
}
void Component::LateUpdate() {
    _idleStages |= StageBit(kLateUpdateStage);
}

void Component::StartRoutine(Routine routine) {
    GetScene().StartRoutine(*this, std::move(routine));
}

void Component::StopAllRoutines() {
    GetScene().StopRoutines(*this);
}

}  // namespace engine::core
