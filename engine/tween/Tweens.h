#pragma once

#include <concepts>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/FrameSystem.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/tween/Easing.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenValue.h"

namespace engine::core {
class GameObject;
}

namespace engine::tween {

/// Runs tweens: a value (see TweenValue) moved from where it is to an end value over a time,
/// read through a getter and written through a setter. As a frame system it advances every
/// tween in the tween stage (after the late ticks):
/// - each tween's clock runs from the first tween stage after it was made; a tween made during
///   the stage (by a callback) takes its first step in the next frame;
/// - once its clock reaches the delay, the start callback runs, the start value is read through
///   the getter and the tween steps: value = blend(start, end, ease(t)), t = (clock - delay) /
///   duration; when t reaches 1 (at once for a duration of 0) the setter gets the end value
///   exactly and the completion callback runs;
/// - tweens step in the order they were made, so when several drive the same value the one made
///   last wins in every frame it runs; nothing is cancelled automatically;
/// - owners are held weakly: a tween whose owner has been freed is dropped without callbacks.
/// Steady frames allocate nothing: a tween allocates when it is made, finished tweens are
/// removed and their storage reused.
class Tweens final : public core::FrameSystem {
public:
    /// No tweens; not current until SetCurrent makes it so.
    Tweens() = default;
    /// Stops being current if it was.
    ~Tweens() override;
    Tweens(const Tweens&) = delete;
    Tweens& operator=(const Tweens&) = delete;

    /// The system that game code adds its tweens to; the app (or a test) sets it.
    static Tweens* Current();
    /// Makes `tweens` (may be null) the current system.
    static void SetCurrent(Tweens* tweens);

    /// Moves a value from what `get()` returns when the tween starts to `to` over `duration`
    /// seconds (negative: 0), passing every step to `set(value)`. `owner` is the object (a
    /// component or game object) whose value it is: `get` and `set` are called only while it is
    /// present, so they may hold it, or what it owns, by reference.
    template <TweenGetter Get, std::invocable<const ValueOf<Get>&> Set>
    Tween To(const core::Object& owner, Get get, Set set, ValueOf<Get> to, float duration) {
        return Add(owner,
                   std::make_unique<ValueTrack<ValueOf<Get>, Get, Set>>(std::move(get),
                                                                        std::move(set), to),
                   duration);
    }

    /// Cancels every tween of `owner` (see Tween::Cancel).
    void Cancel(const core::Object& owner);
    /// Cancels every tween owned by `root`, one of its descendants, or a component of any of
    /// them: what an object that is reused (pooled) must not carry into its next use.
    void CancelTree(const core::GameObject& root);

    /// Tweens waiting out their delay or running.
    int ActiveCount() const;

    /// Advances every tween by `deltaTime` seconds.
    void AdvanceTweens(float deltaTime) override;

private:
    friend class Tween;

    // The value side of a tween, whatever its type.
    class Track {
    public:
        virtual ~Track() = default;
        virtual void ReadStart() = 0;
        // Sets the value `blend` of the way from the start to the end; the end itself at 1.
        virtual void Apply(float blend) = 0;
    };

    template <class T, class Get, class Set>
    class ValueTrack final : public Track {
    public:
        ValueTrack(Get get, Set set, T to) : _get(std::move(get)), _set(std::move(set)), _to(to) {}
        void ReadStart() override { _from = _get(); }
        void Apply(float blend) override { _set(blend >= 1.0f ? _to : Blend(_from, _to, blend)); }

    private:
        Get _get;
        Set _set;
        T _from{};
        T _to;
    };

    struct Record {
        std::uint64_t id = 0;
        core::Ref<const core::Object> owner;
        std::unique_ptr<Track> track;
        float delay = 0.0f;
        float duration = 0.0f;
        float clock = 0.0f;
        Easing easing = Easing::Linear;
        bool started = false;
        bool finished = false;
        std::function<void()> onStart;
        std::function<void()> onComplete;
    };

    Tween Add(const core::Object& owner, std::unique_ptr<Track> track, float duration);
    /// The unfinished tween with this id in `tweens` (may be null), or null.
    static Record* Find(Tweens* tweens, std::uint64_t id);
    static void Finish(Record& record);

    std::vector<Record> _records;
    std::uint64_t _nextId = 1;
};

}  // namespace engine::tween
