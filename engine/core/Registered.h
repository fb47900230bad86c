#pragma once

#include <algorithm>
#include <vector>

namespace engine::core {

/// Keeps every live instance of T (a component) in a list in creation order, so that drawing
/// and the interface can walk them without searching the scene each frame. The list holds the base
/// part and casts on the way out: in the base's constructor `this` is not a T yet.
template <class T>
class Registered {
public:
    /// Calls `f(T&)` for every live instance, in creation order.
    template <class F>
    static void ForEach(F f) {
        for (Registered* r : List()) {
            f(static_cast<T&>(*r));
        }
    }
    /// The first enabled instance on an object active in the hierarchy and not on its way out.
    /// Bare instances, on no object, are in the list but never count.
    static T* FirstActive() {
        for (Registered* r : List()) {
            T& t = static_cast<T&>(*r);
            if (t.HasGameObject() && t.IsActiveAndEnabled() && !t.IsDestroyPending()) {
                return &t;
            }
        }
        return nullptr;
    }

protected:
    Registered() { List().push_back(this); }
    ~Registered() { std::erase(List(), this); }
    Registered(const Registered&) = delete;
    Registered& operator=(const Registered&) = delete;

private:
    static std::vector<Registered*>& List() {
        static std::vector<Registered*> list;
        return list;
    }
};

}  // namespace engine::core
