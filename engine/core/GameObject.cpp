/*
 * Keeps each object's cached active state in step with its own flag and its ancestors'. SetActive
 * and a change of parent both lead to RefreshActiveInHierarchy, which tells the scene what changed
 * and then recurses into the children. While the scene has waking suspended, nothing wakes here;
 * the scene walks the trees itself when it resumes.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Scene.h"

namespace engine::core {

GameObject::GameObject(Scene& scene, std::string name)
    : _scene(&scene), _name(std::move(name)), _transform(*this) {}

// Parent and children are unlinked by the scene before it frees a subtree, never here.
GameObject::~GameObject() = default;

void GameObject::SetActive(bool active) {
    if (_activeSelf == active) {
        return;
    }
    _activeSelf = active;
    ++_scene->_structureVersion;
    RefreshActiveInHierarchy();
}

std::string GameObject::Path() const {
    std::string path = _name;
    for (const Transform* t = _transform.Parent(); t; t = t->Parent()) {
        path = t->GetGameObject().Name() + "/" + path;
    }
    return path;
}

Component& GameObject::AddComponent(std::unique_ptr<Component> component) {
    Component& c = *component;
    c._gameObject = this;
    _components.push_back(std::move(component));
    _scene->Register(c);
    if (_activeInHierarchy && !_scene->WakingSuspended()) {
        _scene->Wake(c);
    }
    return c;
}

void GameObject::OnParentChanged() {
    RefreshActiveInHierarchy();
}

void GameObject::RefreshActiveInHierarchy() {
    const Transform* parent = _transform.Parent();
    const bool active = _activeSelf && (!parent || parent->GetGameObject()._activeInHierarchy);
    // An unchanged result ends the walk, as no descendant can change either: activating a child
    // under an inactive parent gives false again.
    if (active == _activeInHierarchy) {
        return;
    }
    _activeInHierarchy = active;
    if (active) {
        if (!_scene->WakingSuspended()) {
            WakeComponents();
        }
    } else {
        _scene->StopRoutinesOn(*this);
    }
    for (const auto& c : _components) {
        _scene->Refresh(*c);
    }
    // Indexing, not iterators: a waking component may add children.
    for (std::size_t i = 0; i < _transform.Children().size(); ++i) {
        _transform.Children()[i]->GetGameObject().RefreshActiveInHierarchy();
    }
}

void GameObject::WakeComponents() {
    // Indexing, because Awake may add components; those wake in AddComponent and are skipped here
    // by `_awoken`. An Awake that deactivates the object ends the loop.
    for (std::size_t i = 0; i < _components.size() && _activeInHierarchy; ++i) {
        Component& c = *_components[i];
        if (!c._awoken && !c._destroyPending) {
            _scene->Wake(c);
        }
    }
}

}  // namespace engine::core
