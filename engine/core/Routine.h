#pragma once

#include <exception>
#include <functional>
#include <utility>

#include "engine/core/Coroutine.h"
#include "engine/core/Time.h"

namespace engine::core {

/// A resumable routine: a coroutine that waits for the next frame or for a condition.
///   Routine Blink() { while (true) { Toggle(); co_await WaitFrames(10); } }
/// Start it with Component::StartRoutine; it runs at once up to its first wait.
class Routine {
public:
    struct promise_type {
        /// Tested once per frame while the routine waits; empty for a plain frame wait.
        std::function<bool()> condition;
        int framesLeft = 0;
        /// The frame in which it last suspended; it is not resumed again in that frame.
        int suspendedFrame = 0;

        Routine get_return_object() {
            return Routine(coro::coroutine_handle<promise_type>::from_promise(*this));
        }
        coro::suspend_always initial_suspend() noexcept { return {}; }
        coro::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };
    using Handle = coro::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : _handle(h) {}
    Routine(Routine&& other) noexcept : _handle(std::exchange(other._handle, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            Reset();
            _handle = std::exchange(other._handle, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    bool Done() const { return !_handle || _handle.done(); }
    /// Runs from the start up to the first wait; true while it has more to do.
    bool Begin();
    /// Called once per frame: resumes when its wait is over; true while it has more to do.
    bool Step();

private:
    void Reset() {
        if (_handle) {
            _handle.destroy();
            _handle = {};
        }
    }
    Handle _handle;
};

/// Awaitable: suspends the routine for `frames` frames (at least one).
struct WaitFrames {
    int frames = 1;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        h.promise().framesLeft = frames < 1 ? 1 : frames;
        h.promise().suspendedFrame = Time::FrameCount();
    }
    void await_resume() const noexcept {}
};

/// Awaitable: suspends the routine until `condition` holds, tested once per frame from the frame
/// after the wait begins. Name it before awaiting it (`WaitUntil w{...}; co_await w;`) when the
/// condition captures anything with a destructor: GCC 12 destroys the temporaries of a
/// `co_await` expression twice when the routine is stopped while it waits.
struct WaitUntil {
    std::function<bool()> condition;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) {
        h.promise().condition = std::move(condition);
        h.promise().suspendedFrame = Time::FrameCount();
    }
    void await_resume() const noexcept {}
};

}  // namespace engine::core
