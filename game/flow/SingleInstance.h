#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Scene.h"

template <class T, class Base>
class Singleton;

/// The single instance of a component interface `Base` that a Singleton<T, Base> implements,
/// for a folder that knows only the interface: the template level reaches the interface root
/// (Interface, in ui) as FloeRunner::GameScreen. It is the Singleton<T, Base> that woke last, or,
/// before any has woken (or after it was destroyed), the first active `Base` found in the scene
/// that asks, recorded then, exactly as Singleton<T, Base>::Instance finds its T.
template <class Base>
class SingleInstance {
public:
    /// The recorded instance; when it is absent, looks up the first active Base in `scene` and
    /// records it. Null when there is none.
    static Base* Get(engine::core::Scene& scene) {
        if (!_instance) {
            _instance = scene.template FindObjectOfType<Base>();
        }
        return _instance.Get();
    }

private:
    template <class, class>
    friend class Singleton;

    static inline engine::core::Ref<Base> _instance;
};
