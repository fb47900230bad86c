#pragma once

#include <cstdint>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine::physics {
class Collider;
class PhysicsWorld;
}  // namespace engine::physics

namespace engine::core {

class GameObject;
class Scene;
class Transform;

/// Base of every behaviour attached to a scene object. The scene calls the hooks:
/// - Awake once, when the component is added to an active object or its object first becomes
///   active (so a template copy's components wake while it is being copied);
/// - Start once, before the component's first frame tick;
/// - FixedUpdate every physics step, Update every frame, LateUpdate late in every frame, each
///   only while the object is active and the component enabled; a class that keeps the base
///   (empty) hook of a stage is called once there and then left out of it, so an override must not
///   call the base hook;
/// - OnDestroy when the scene destroys a component that has woken (at the end of the frame);
/// - the app hooks on pause, focus and quit.
class Component : public Object {
public:
    Component() = default;
    ~Component() override;

    GameObject& GetGameObject() const { return *_gameObject; }
    /// False until the component has been added to an object (a bare instance, such as one
    /// made to hold default values).
    bool HasGameObject() const { return _gameObject != nullptr; }
    Transform& GetTransform() const;
    Scene& GetScene() const;

    /// Disabled components get no ticks (and no Start until enabled); they still wake.
    bool Enabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    /// Enabled and on an object that is active in the hierarchy.
    bool IsActiveAndEnabled() const;
    /// Destroy has been asked for this component or its object; it goes at the end of the frame.
    bool IsDestroyPending() const;

    /// Runs `routine` at once up to its first wait; the scene resumes it after the frame ticks.
    /// It ends with the component, when the object is deactivated, or on StopAllRoutines.
    void StartRoutine(Routine routine);
    void StopAllRoutines();

protected:
    virtual void Awake() {}
    virtual void Start() {}
    // The base tick hooks only tell the scene that this class does not tick at that stage.
    virtual void FixedUpdate();
    virtual void Update();
    virtual void LateUpdate();
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationFocus(bool /*focused*/) {}
    virtual void OnApplicationQuit() {}
    /// A trigger contact with `other` began in this physics step (delivered by the physics world
    /// to every component of both objects).
    virtual void OnTriggerEnter(physics::Collider& /*other*/) {}
    /// A trigger contact with `other` goes on in this physics step.
    virtual void OnTriggerStay(physics::Collider& /*other*/) {}
    /// A trigger contact with `other` ended (or one side was disabled, deactivated or destroyed).
    virtual void OnTriggerExit(physics::Collider& /*other*/) {}

private:
    friend class GameObject;
    friend class Scene;
    friend class physics::PhysicsWorld;

    // The scene's tick lists, one per stage, in the frame's order.
    enum Stage : int { kFixedUpdateStage, kUpdateStage, kLateUpdateStage, kStageCount };
    static constexpr std::uint8_t StageBit(int stage) {
        return static_cast<std::uint8_t>(1u << stage);
    }

    GameObject* _gameObject = nullptr;
    // Creation order in the scene; ticks follow it.
    std::uint64_t _order = 0;
    // Order in which Awake returned, which Start follows; 0 until then.
    std::uint64_t _wakeOrder = 0;
    // Stages whose base hook ran: the class does not override them.
    std::uint8_t _idleStages = 0;
    // Stages whose tick list holds this component (perhaps no longer rightly, until pruned).
    std::uint8_t _listedStages = 0;
    // Waiting in the scene's start queue.
    bool _queuedToStart = false;
    bool _enabled = true;
    bool _awoken = false;
    bool _started = false;
    bool _destroyPending = false;
    bool _dying = false;
};

}  // namespace engine::core
