#pragma once

#include <cassert>
#include <cstddef>
#include <memory>
#include <type_traits>

#include "engine/core/Object.h"

namespace engine::core {

/// A weak reference to an object or component. It reads as absent when it holds nothing or when
/// the scene has destroyed what it points at (destruction happens at the end of the frame in
/// which Destroy was asked for; until then the object is present).
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) : _object(object) {
        if (object) {
            _life = static_cast<const Object*>(object)->_life;
        }
    }
    Ref(T& object) : Ref(&object) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : Ref(other.Get()) {}

    /// The object, or null when absent.
    T* Get() const { return _life.expired() ? nullptr : _object; }
    explicit operator bool() const { return Get() != nullptr; }
    T* operator->() const {
        T* object = Get();
        assert(object && "use of an absent reference");
        return object;
    }
    T& operator*() const { return *operator->(); }

    /// Two references are equal when they name the same live object, or are both absent.
    friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.Get() == nullptr; }

private:
    T* _object = nullptr;
    std::weak_ptr<char> _life;
};

}  // namespace engine::core
