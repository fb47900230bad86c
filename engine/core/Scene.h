#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"

namespace engine::core {

/// Owns the scene objects and runs their hooks in the frame order (see FrameLoop).
/// Each tick stage iterates a copy of its list of ticking components, so adding or destroying
/// during a tick is safe; destruction itself waits for the end of the frame.
class Scene {
public:
    Scene();
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    /// Makes an active object under `parent` (null: at the root).
    GameObject& CreateGameObject(std::string name, Transform* parent = nullptr);

    /// Asks for the object, its descendants and their components to be destroyed at the end of
    /// the frame. They stay present until then but get no more ticks.
    void Destroy(GameObject& object);
    void Destroy(Component& component);

    /// First component of type T, in creation order, on an object active in the hierarchy.
    template <class T>
    T* FindObjectOfType() const {
        for (Component* c : _components) {
            if (auto* t = dynamic_cast<T*>(c); t && Live(*c)) {
                return t;
            }
        }
        return nullptr;
    }
    /// Every such component, in creation order.
    template <class T>
    std::vector<T*> FindObjectsOfType() const {
        std::vector<T*> found;
        for (Component* c : _components) {
            if (auto* t = dynamic_cast<T*>(c); t && Live(*c)) {
                found.push_back(t);
            }
        }
        return found;
    }
    /// Counts the changes of the scene's shape: objects made, parented, activated or deactivated
    /// and destroyed, components added and destroyed. A walk may keep what it found while this
    /// stays the same.
    std::uint64_t StructureVersion() const { return _structureVersion; }

    /// First object active in the hierarchy with this name, or null.
    GameObject* Find(std::string_view name) const;

    /// While held (the calls nest), new components and activated objects do not wake: a copy of
    /// a template or scene is built and set up whole first. Resuming wakes every component not
    /// yet woken under `roots` that is active in the hierarchy, parents before children.
    void SuspendWaking() { ++_wakeSuspended; }
    void ResumeWaking(const std::vector<GameObject*>& roots);
    bool WakingSuspended() const { return _wakeSuspended > 0; }

    /// Keeps a root object (and what is under it) when the scene is cleared for a new one.
    void DontDestroyOnLoad(GameObject& object);
    /// Destroys, at the end of the frame, every root object not kept across loads.
    void DestroyAllButKept();

    /// Every object not yet freed, in creation order.
    const std::vector<std::unique_ptr<GameObject>>& Objects() const { return _objects; }
    /// Root objects, in creation order.
    std::vector<GameObject*> Roots() const;

    // Frame stages, called by the frame loop in this order.
    void RunStarts();
    void RunFixedUpdates();
    void RunUpdates();
    void RunRoutines();
    void RunLateUpdates();
    void FlushDestroyed();

    // App hooks, delivered to woken components on active objects.
    void SendApplicationPause(bool paused);
    void SendApplicationFocus(bool focused);
    void SendApplicationQuit();

private:
    friend class GameObject;
    friend class Component;
    friend class Transform;

    struct RoutineEntry {
        Component* owner;
        Routine routine;
        bool stopped = false;
    };

    static bool Live(const Component& c) {
        return !c._destroyPending && c._gameObject->ActiveInHierarchy();
    }
    static bool Ready(const Component& c) { return c._enabled && Live(c); }
    static bool Ticks(const Component& c) { return c._started && Ready(c); }
    static bool Listed(const Component& c, int stage) {
        return Ticks(c) && (c._idleStages & Component::StageBit(stage)) == 0;
    }

    void Wake(Component& component);
    void Register(Component& component);
    // Give the scene's lists room for everything it holds.
    void KeepRoom();
    void KeepRoomToDestroy();
    // Queues the component's start and marks its tick lists for change after it was started,
    // enabled or disabled, or its object activated or deactivated.
    void Refresh(Component& component);
    void QueueStart(Component& component);
    // Brings a stage's tick list up to date before it ticks: what stopped ticking leaves, what
    // started joins in order.
    void UpdateTicking(int stage);
    void StartRoutine(Component& owner, Routine routine);
    void StopRoutines(const Component& owner);
    void StopRoutinesOn(GameObject& object);
    void MarkDestroyPending(GameObject& object);
    void CollectSubtree(GameObject& root, std::vector<GameObject*>& out);
    void WakeTree(GameObject& object);
    void FreeDying();
    template <class Hook>
    void Tick(int stage, Hook hook);
    template <class Hook>
    void ForEachWoken(Hook hook);

    std::vector<std::unique_ptr<GameObject>> _objects;
    std::vector<Component*> _components;
    std::array<std::vector<Component*>, Component::kStageCount> _ticking;
    std::array<bool, Component::kStageCount> _tickingStale{};
    // Listed since the stage last ticked; merged into _ticking when it ticks next.
    std::array<std::vector<Component*>, Component::kStageCount> _tickingAdded;
    std::vector<Component*> _snapshot;
    std::vector<Component*> _pendingStart;
    std::vector<Component*> _startLater;
    std::uint64_t _startPassAt = 0;
    std::uint64_t _nextOrder = 0;
    std::uint64_t _nextWakeOrder = 1;
    std::uint64_t _structureVersion = 0;
    std::vector<GameObject*> _destroyObjects;
    std::vector<Component*> _destroyComponents;
    std::vector<GameObject*> _flushObjects;
    std::vector<Component*> _flushComponents;
    std::vector<GameObject*> _dyingObjects;
    std::vector<Component*> _dyingComponents;
    std::vector<RoutineEntry> _routines;
    bool _tearingDown = false;
    int _wakeSuspended = 0;
};

}  // namespace engine::core
