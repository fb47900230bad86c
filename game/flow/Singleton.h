#pragma once

#include <type_traits>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "game/flow/SingleInstance.h"

/// Base of a component type T that exists once in a scene. The instance is the one that woke
/// last, or, before any has woken (or after it was destroyed), the first active one found in
/// the scene that asks. `Base` is the component class that T derives from through it (a
/// component interface that a lower folder declares, such as FloeRunner::GameScreen); a T that
/// wakes is then also the SingleInstance<Base>, so that the lower folder reaches it by its
/// interface. It lives in flow so that the parts above it (the interface root in ui, the
/// template level map in template) share it.
template <class T, class Base = engine::core::Component>
class Singleton : public Base {
public:
    /// The recorded instance; when it is absent, looks up the first active T in `scene` and
    /// records it. Null when there is none.
    static T* Instance(engine::core::Scene& scene) {
        if (!_instance) {
            _instance = scene.template FindObjectOfType<T>();
        }
        return _instance.Get();
    }

protected:
    /// Records this component as the instance, replacing any earlier one (and as the interface's
    /// SingleInstance when `Base` is an interface). Derived types that override it call this
    /// first.
    void Awake() override {
        _instance = static_cast<T*>(this);
        if constexpr (!std::is_same_v<Base, engine::core::Component>) {
            SingleInstance<Base>::_instance = static_cast<Base*>(this);
        }
    }

private:
    static inline engine::core::Ref<T> _instance;
};
