#pragma once

// A typed multicast callback. Handlers are identified by (target, operation) so that the same pair
// can be removed later; a raise calls them in the order they were added and works on the list as
// it was when the raise began. The list is copy-on-write: a raise only takes a reference to the
// current list, so raising never allocates and handlers may add or remove freely meanwhile. A
// list that no raise holds is changed in place, so steady adding and removing allocates nothing
// once the list has grown; a removal leaves a gap, closed at the next add.

#include <array>
#include <cstring>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Object.h"

namespace engine::core {

template <class... Args>
class Event {
public:
    /// Adds `target->method` at the end of the list.
    template <class T, class R>
    void Add(T* target, R (T::*method)(Args...)) {
        Append(MakeHandler(target, method));
    }
    /// Adds `target->method`, skipped from the time `owner` is freed: for targets reached through
    /// an interface that is not an engine object itself (null owner: never skipped).
    template <class T, class R>
    void Add(T* target, R (T::*method)(Args...), const Object* owner) {
        Handler h = MakeHandler(target, method);
        if (owner) {
            h.life = LifeToken(owner);
            h.tracked = true;
        }
        Append(std::move(h));
    }
    /// Adds a plain function at the end of the list.
    void Add(void (*function)(Args...)) { Append(MakeHandler(function)); }

    /// Removes the last occurrence of `target->method`; nothing when it is not there.
    template <class T, class R>
    void Remove(T* target, R (T::*method)(Args...)) {
        RemoveLast(MakeHandler(target, method));
    }
    void Remove(void (*function)(Args...)) { RemoveLast(MakeHandler(function)); }

    /// Calls every handler of the list as it is now, in order. Handlers whose target object has
    /// been freed are skipped.
    void Raise(Args... args) const {
        if (!_handlers) {
            return;
        }
        const std::shared_ptr<const std::vector<Handler>> snapshot = _handlers;
        for (const Handler& h : *snapshot) {
            if (!h.invoke || (h.tracked && !h.life.Alive())) {
                continue;
            }
            h.invoke(h, args...);
        }
    }

    int Count() const { return _handlers ? static_cast<int>(_handlers->size() - _removed) : 0; }
    bool Empty() const { return Count() == 0; }
    void Clear() {
        _handlers.reset();
        _removed = 0;
    }

private:
    // Wide enough for a member pointer of any single-inheritance class.
    using MethodBytes = std::array<unsigned char, 2 * sizeof(void*)>;

    struct Handler {
        const void* target = nullptr;
        MethodBytes method{};
        void (*invoke)(const Handler&, Args...) = nullptr;
        LifeToken life;
        bool tracked = false;

        bool SameAs(const Handler& other) const {
            return target == other.target && invoke == other.invoke && method == other.method;
        }
    };

    template <class T, class R>
    static Handler MakeHandler(T* target, R (T::*method)(Args...)) {
        using Method = R (T::*)(Args...);
        static_assert(sizeof(Method) <= sizeof(MethodBytes));
        Handler h;
        h.target = target;
        std::memcpy(h.method.data(), &method, sizeof(Method));
        h.invoke = [](const Handler& self, Args... args) {
            Method m;
            std::memcpy(&m, self.method.data(), sizeof(Method));
            (static_cast<T*>(const_cast<void*>(self.target))->*m)(args...);
        };
        if constexpr (std::is_base_of_v<Object, T>) {
            h.life = LifeToken(target);
            h.tracked = true;
        }
        return h;
    }

    static Handler MakeHandler(void (*function)(Args...)) {
        Handler h;
        std::memcpy(h.method.data(), &function, sizeof(function));
        h.invoke = [](const Handler& self, Args... args) {
            void (*f)(Args...);
            std::memcpy(&f, self.method.data(), sizeof(f));
            f(args...);
        };
        return h;
    }

    // The list to change: the current one when nothing else holds it (a raise's snapshot, a
    // copied event), otherwise a copy of it that becomes the current one.
    std::vector<Handler>& Writable() {
        if (!_handlers) {
            _handlers = std::make_shared<std::vector<Handler>>();
        } else if (_handlers.use_count() > 1) {
            _handlers = std::make_shared<std::vector<Handler>>(*_handlers);
        }
        return *_handlers;
    }

    // The gaps are closed first, so that the list grows no longer than its handlers need.
    void Append(Handler h) {
        std::vector<Handler>& handlers = Writable();
        if (_removed > 0) {
            CloseGaps(handlers);
        }
        handlers.push_back(std::move(h));
    }

    void CloseGaps(std::vector<Handler>& handlers) {
        std::erase_if(handlers, [](const Handler& gap) { return !gap.invoke; });
        _removed = 0;
    }

    // A removed handler is left as a gap that raises pass over, closed at the next add or once
    // the gaps are half the list: taking an early handler out of a long list shifts nothing.
    void RemoveLast(const Handler& h) {
        if (!_handlers) {
            return;
        }
        for (auto i = _handlers->size(); i-- > 0;) {
            if ((*_handlers)[i].invoke && (*_handlers)[i].SameAs(h)) {
                std::vector<Handler>& handlers = Writable();
                handlers[i] = Handler{};
                if (2 * ++_removed > handlers.size()) {
                    CloseGaps(handlers);
                }
                return;
            }
        }
    }

    std::shared_ptr<std::vector<Handler>> _handlers;
    // Gaps left in the list by removals.
    std::size_t _removed = 0;
};

}  // namespace engine::core
