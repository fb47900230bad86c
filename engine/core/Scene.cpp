#include "engine/core/Scene.h"

#include <algorithm>

#include "engine/core/Log.h"

// Only what ticks is ticked. Each tick stage keeps its own list, in creation order, of the
// components that are started, enabled, active in the hierarchy and not destroy-pending, and whose
// class overrides that stage's hook. A class that does not is found out by the base hook, which
// marks the component idle for the stage on its one call. Changes come in through Refresh: a
// component that starts, is enabled or whose object becomes active is inserted at once (into the
// live list: the running stage iterates a copy, so it ticks from the next stage); one that leaves
// is only marked stale and pruned before the next run of that stage, and every stage still asks
// Ticks() at call time, so what an earlier tick disables or destroys does not tick later.
//
// The start queue holds only components ready to start, in the order they woke. One that waits,
// disabled or inactive, leaves it and is put back in its place when it becomes ready; if the
// running start pass has already gone by that place, it waits for the next frame.

namespace engine::core {

namespace {
// Keeps `list` sorted by `key`; newcomers have the largest keys, so this is mostly an append.
void InsertInOrder(std::vector<Component*>& list, Component& c, std::uint64_t Component::*key) {
    const auto at = std::upper_bound(
        list.begin(), list.end(), c.*key,
        [key](std::uint64_t k, const Component* other) { return k < other->*key; });
    list.insert(at, &c);
}
}  // namespace

Scene::Scene() = default;

Scene::~Scene() {
    _tearingDown = true;
    for (Component* c : _components) {
        if (c->_awoken && !c->_dying) {
            c->_dying = true;
            c->OnDestroy();
        }
    }
    _routines.clear();
    _objects.clear();
}

GameObject& Scene::CreateGameObject(std::string name, Transform* parent) {
    ++_structureVersion;
    _objects.push_back(std::unique_ptr<GameObject>(new GameObject(*this, std::move(name))));
    GameObject& object = *_objects.back();
    if (parent) {
        object.GetTransform().SetParent(parent, false);
    }
    return object;
}

void Scene::Register(Component& component) {
    ++_structureVersion;
    component._order = _nextOrder++;
    _components.push_back(&component);
    KeepRoom();
}

void Scene::KeepRoom() {
    // No list holds more than the scene does, so that copies made inactive, when they first
    // start and tick, grow none of them. Only lists that are never walked by iterator here: this
    // runs whenever a component is made, also from inside a hook.
    if (_startLater.capacity() < _components.capacity()) {
        for (auto* list : {&_pendingStart, &_startLater}) {
            list->reserve(_components.capacity());
        }
        for (auto& list : _ticking) {
            list.reserve(_components.capacity());
        }
        for (auto& list : _tickingAdded) {
            list.reserve(_components.capacity());
        }
    }
}

void Scene::KeepRoomToDestroy() {
    // Likewise for destruction, before a flush walks its lists: a frame that destroys more than
    // any before allocates nothing.
    for (auto* list : {&_destroyObjects, &_flushObjects, &_dyingObjects}) {
        list->reserve(_objects.capacity());
    }
    for (auto* list : {&_destroyComponents, &_flushComponents, &_dyingComponents}) {
        list->reserve(_components.capacity());
    }
}

void Scene::Wake(Component& component) {
    component._awoken = true;
    component.Awake();
    component._wakeOrder = _nextWakeOrder++;
    QueueStart(component);
}

void Scene::QueueStart(Component& component) {
    if (component._wakeOrder == 0 || component._started || component._queuedToStart ||
        !Ready(component)) {
        return;
    }
    component._queuedToStart = true;
    if (component._wakeOrder > _startPassAt && _startPassAt != 0) {
        // The pass walks this list in wake order now.
        InsertInOrder(_pendingStart, component, &Component::_wakeOrder);
    } else {
        // Sorted when the next pass begins: many copies handed out at once, in any order, cost
        // one sort rather than a shift each.
        (_startPassAt != 0 ? _startLater : _pendingStart).push_back(&component);
    }
}

void Scene::Refresh(Component& component) {
    QueueStart(component);
    for (int stage = 0; stage < Component::kStageCount; ++stage) {
        const std::uint8_t bit = Component::StageBit(stage);
        const bool inList = (component._listedStages & bit) != 0;
        if (Listed(component, stage) && !inList) {
            _tickingAdded[stage].push_back(&component);
            component._listedStages |= bit;
        } else if (!Listed(component, stage) && inList) {
            _tickingStale[stage] = true;
        }
    }
}

void Scene::UpdateTicking(int stage) {
    const auto gone = [stage](Component* c) {
        if (Listed(*c, stage)) {
            return false;
        }
        c->_listedStages &= static_cast<std::uint8_t>(~Component::StageBit(stage));
        return true;
    };
    if (_tickingStale[stage]) {
        _tickingStale[stage] = false;
        std::erase_if(_ticking[stage], gone);
    }
    std::vector<Component*>& added = _tickingAdded[stage];
    if (added.empty()) {
        return;
    }
    // Those added since the last tick join in one merge: many copies handed out at once cost a
    // pass over the list rather than a shift each.
    std::erase_if(added, gone);
    const auto byOrder = [](const Component* a, const Component* b) {
        return a->_order < b->_order;
    };
    std::sort(added.begin(), added.end(), byOrder);
    std::vector<Component*>& list = _ticking[stage];
    std::size_t i = list.size();
    std::size_t j = added.size();
    list.resize(i + j);
    for (std::size_t k = list.size(); j > 0;) {
        list[--k] = i > 0 && byOrder(added[j - 1], list[i - 1]) ? list[--i] : added[--j];
    }
    added.clear();
}

void Scene::Destroy(GameObject& object) {
    if (_tearingDown || object._destroyPending) {
        return;
    }
    MarkDestroyPending(object);
    _destroyObjects.push_back(&object);
}

void Scene::Destroy(Component& component) {
    if (_tearingDown || component._destroyPending) {
        return;
    }
    component._destroyPending = true;
    ++_structureVersion;
    _destroyComponents.push_back(&component);
}

void Scene::MarkDestroyPending(GameObject& object) {
    ++_structureVersion;
    object._destroyPending = true;
    for (auto& c : object._components) {
        c->_destroyPending = true;
    }
    for (Transform* child : object.GetTransform().Children()) {
        MarkDestroyPending(child->GetGameObject());
    }
}

GameObject* Scene::Find(std::string_view name) const {
    for (const auto& object : _objects) {
        if (object->ActiveInHierarchy() && !object->_destroyPending && object->Name() == name) {
            return object.get();
        }
    }
    return nullptr;
}

void Scene::ResumeWaking(const std::vector<GameObject*>& roots) {
    if (--_wakeSuspended > 0) {
        return;
    }
    for (GameObject* root : roots) {
        WakeTree(*root);
    }
}

void Scene::WakeTree(GameObject& object) {
    if (!object.ActiveInHierarchy()) {
        return;
    }
    object.WakeComponents();
    // Indexing: a waking component may add children.
    for (std::size_t i = 0; i < object.GetTransform().Children().size(); ++i) {
        WakeTree(object.GetTransform().Children()[i]->GetGameObject());
    }
}

void Scene::DontDestroyOnLoad(GameObject& object) {
    object.GetTransform().Root().GetGameObject()._keepOnLoad = true;
}

void Scene::DestroyAllButKept() {
    for (GameObject* root : Roots()) {
        if (!root->_keepOnLoad) {
            Destroy(*root);
        }
    }
}

std::vector<GameObject*> Scene::Roots() const {
    std::vector<GameObject*> roots;
    for (const auto& object : _objects) {
        if (!object->GetTransform().Parent()) {
            roots.push_back(object.get());
        }
    }
    return roots;
}

void Scene::RunStarts() {
    std::sort(_pendingStart.begin(), _pendingStart.end(),
              [](const Component* a, const Component* b) { return a->_wakeOrder < b->_wakeOrder; });
    // Indexing: a Start may add components, whose Start then runs in this same pass.
    for (std::size_t i = 0; i < _pendingStart.size(); ++i) {
        Component* c = _pendingStart[i];
        c->_queuedToStart = false;
        _startPassAt = c->_wakeOrder;
        if (c->_started || !Ready(*c)) {
            continue;
        }
        c->_started = true;
        Refresh(*c);
        c->Start();
    }
    _startPassAt = 0;
    _pendingStart.swap(_startLater);
    _startLater.clear();
}

template <class Hook>
void Scene::Tick(int stage, Hook hook) {
    UpdateTicking(stage);
    _snapshot.reserve(_ticking[stage].capacity());
    _snapshot.assign(_ticking[stage].begin(), _ticking[stage].end());
    for (Component* c : _snapshot) {
        if (Ticks(*c)) {
            hook(*c);
            if ((c->_idleStages & Component::StageBit(stage)) != 0) {
                _tickingStale[stage] = true;
            }
        }
    }
}

template <class Hook>
void Scene::ForEachWoken(Hook hook) {
    _snapshot.assign(_components.begin(), _components.end());
    for (Component* c : _snapshot) {
        if (c->_awoken && Live(*c)) {
            hook(*c);
        }
    }
}

void Scene::RunFixedUpdates() {
    Tick(Component::kFixedUpdateStage, [](Component& c) { c.FixedUpdate(); });
}
void Scene::RunUpdates() {
    Tick(Component::kUpdateStage, [](Component& c) { c.Update(); });
}
void Scene::RunLateUpdates() {
    Tick(Component::kLateUpdateStage, [](Component& c) { c.LateUpdate(); });
}

void Scene::SendApplicationPause(bool paused) {
    ForEachWoken([paused](Component& c) { c.OnApplicationPause(paused); });
}
void Scene::SendApplicationFocus(bool focused) {
    ForEachWoken([focused](Component& c) { c.OnApplicationFocus(focused); });
}
void Scene::SendApplicationQuit() {
    ForEachWoken([](Component& c) { c.OnApplicationQuit(); });
}

void Scene::StartRoutine(Component& owner, Routine routine) {
    if (!owner._gameObject->ActiveInHierarchy()) {
        Log::Error("routine not started: \"" + owner._gameObject->Path() + "\" is inactive");
        return;
    }
    _routines.push_back(RoutineEntry{&owner, std::move(routine)});
    const std::size_t index = _routines.size() - 1;
    if (!_routines[index].routine.Begin()) {
        _routines[index].stopped = true;
    }
}

void Scene::StopRoutines(const Component& owner) {
    for (RoutineEntry& e : _routines) {
        if (e.owner == &owner) {
            e.stopped = true;
        }
    }
}

void Scene::StopRoutinesOn(GameObject& object) {
    for (RoutineEntry& e : _routines) {
        if (!e.stopped && &e.owner->GetGameObject() == &object) {
            e.stopped = true;
        }
    }
}

void Scene::RunRoutines() {
    // Routines started meanwhile run up to their first wait at once and are stepped next frame.
    const std::size_t count = _routines.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (!_routines[i].stopped && !_routines[i].routine.Step()) {
            _routines[i].stopped = true;
        }
    }
    std::erase_if(_routines, [](const RoutineEntry& e) { return e.stopped; });
}

void Scene::CollectSubtree(GameObject& root, std::vector<GameObject*>& out) {
    if (root._dying) {
        return;
    }
    root._dying = true;
    out.push_back(&root);
    for (Transform* child : root.GetTransform().Children()) {
        CollectSubtree(child->GetGameObject(), out);
    }
}

void Scene::FlushDestroyed() {
    KeepRoomToDestroy();
    // OnDestroy may ask for more destruction; keep going until nothing is left to do.
    while (!_destroyObjects.empty() || !_destroyComponents.empty()) {
        // The lists trade places, so that both keep their storage from frame to frame.
        std::vector<GameObject*>& roots = _flushObjects;
        roots.clear();
        roots.swap(_destroyObjects);
        std::vector<Component*>& components = _flushComponents;
        components.clear();
        components.swap(_destroyComponents);

        const std::size_t firstDying = _dyingObjects.size();
        for (GameObject* root : roots) {
            CollectSubtree(*root, _dyingObjects);
        }
        for (std::size_t i = firstDying; i < _dyingObjects.size(); ++i) {
            GameObject* object = _dyingObjects[i];
            for (std::size_t k = 0; k < object->_components.size(); ++k) {
                Component* c = object->_components[k].get();
                if (c->_dying) {
                    continue;
                }
                c->_dying = true;
                if (c->_awoken) {
                    c->OnDestroy();
                }
            }
        }
        for (Component* c : components) {
            if (!c->_gameObject->_dying) {
                c->_dying = true;
                _dyingComponents.push_back(c);
                if (c->_awoken) {
                    c->OnDestroy();
                }
            }
        }
    }
    if (!_dyingObjects.empty() || !_dyingComponents.empty()) {
        FreeDying();
    }
}

void Scene::FreeDying() {
    ++_structureVersion;
    auto dying = [](const Component* c) { return c->_dying || c->_gameObject->_dying; };
    for (RoutineEntry& e : _routines) {
        if (dying(e.owner)) {
            e.stopped = true;
        }
    }
    std::erase_if(_routines, [](const RoutineEntry& e) { return e.stopped; });
    std::erase_if(_components, dying);
    std::erase_if(_pendingStart, dying);
    for (std::vector<Component*>& ticking : _ticking) {
        std::erase_if(ticking, dying);
    }
    for (std::vector<Component*>& added : _tickingAdded) {
        std::erase_if(added, dying);
    }

    for (Component* c : _dyingComponents) {
        auto& list = c->_gameObject->_components;
        list.erase(std::find_if(list.begin(), list.end(),
                                [c](const std::unique_ptr<Component>& p) { return p.get() == c; }));
    }
    _dyingComponents.clear();

    for (GameObject* object : _dyingObjects) {
        Transform* parent = object->GetTransform().Parent();
        if (parent && !parent->GetGameObject()._dying) {
            object->GetTransform().DetachFromParent();
        }
    }
    _dyingObjects.clear();
    std::erase_if(_objects, [](const std::unique_ptr<GameObject>& o) { return o->_dying; });
}

}  // namespace engine::core
