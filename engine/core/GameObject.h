#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace engine::core {

class Scene;

/// A scene object: name, tag, active flag, a transform and components. Made and owned by a
/// Scene; others hold it through Ref.
class GameObject final : public Object {
public:
    ~GameObject() override;

    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    const std::string& Tag() const { return _tag; }
    void SetTag(std::string tag) { _tag = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return _tag == tag; }

    /// The object's own active flag.
    bool ActiveSelf() const { return _activeSelf; }
    /// Active itself and every ancestor active: only then does it wake and tick.
    bool ActiveInHierarchy() const { return _activeInHierarchy; }
    /// Activating wakes the components that have not woken yet; deactivating stops their routines.
    void SetActive(bool active);

    Transform& GetTransform() { return _transform; }
    const Transform& GetTransform() const { return _transform; }
    Scene& GetScene() const { return *_scene; }
    /// Slash-separated names from the root down to this object.
    std::string Path() const;

    /// Adds a component; it wakes at once when the object is active in the hierarchy.
    template <class T, class... A>
    T& AddComponent(A&&... args) {
        return static_cast<T&>(AddComponent(std::make_unique<T>(std::forward<A>(args)...)));
    }
    Component& AddComponent(std::unique_ptr<Component> component);

    /// First component of type T (or derived from it), or null.
    template <class T>
    T* GetComponent() const {
        for (const auto& c : _components) {
            if (auto* t = dynamic_cast<T*>(c.get())) {
                return t;
            }
        }
        return nullptr;
    }
    /// First component of type T on this object or its descendants, depth first.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !_activeInHierarchy) {
            return nullptr;
        }
        if (T* t = GetComponent<T>()) {
            return t;
        }
        for (const Transform* child : _transform.Children()) {
            if (T* t = child->GetGameObject().GetComponentInChildren<T>(includeInactive)) {
                return t;
            }
        }
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& Components() const { return _components; }

    bool IsDestroyPending() const { return _destroyPending; }

private:
    friend class Scene;
    friend class Transform;
    GameObject(Scene& scene, std::string name);

    void OnParentChanged();
    void RefreshActiveInHierarchy();
    void WakeComponents();

    Scene* _scene;
    std::string _name;
    std::string _tag = "Untagged";
    bool _activeSelf = true;
    bool _activeInHierarchy = true;
    bool _destroyPending = false;
    bool _dying = false;
    bool _keepOnLoad = false;
    Transform _transform;
    std::vector<std::unique_ptr<Component>> _components;
};

}  // namespace engine::core
