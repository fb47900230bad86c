#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/FrameSystem.h"
#include "engine/core/Ref.h"
#include "engine/tween/Easing.h"
#include "engine/tween/Tween.h"

namespace engine::core {
class GameObject;
class Transform;
}  // namespace engine::core

namespace engine::ui {
class CanvasGroup;
}  // namespace engine::ui

namespace engine::tween {

/// Runs tweens: values of scene objects moved from where they are to an end value over a time.
/// As a frame system it advances every tween in the tween stage (after the late ticks):
/// - each tween's clock runs from the first tween stage after it was made; a tween made during
///   the stage (by a callback) takes its first step in the next frame;
/// - once its clock reaches the delay, the start callback runs, the start value is read from the
///   target and the tween steps: value = lerp(start, end, ease(t)), t = (clock - delay) /
///   duration; when t reaches 1 (at once for a duration of 0) the target gets the end value
///   exactly and the completion callback runs;
/// - tweens step in the order they were made, so when several drive the same value the one made
///   last wins in every frame it runs; nothing is cancelled automatically;
/// - targets are held weakly: a tween whose target has been freed is dropped without callbacks.
/// Steady frames allocate nothing: finished tweens are removed and their storage reused.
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

    /// Moves the group's alpha to `to` over `duration` seconds.
    Tween Alpha(ui::CanvasGroup& group, float to, float duration);
    /// Moves the local scale, from its x, to `to` on all three axes over `duration` seconds.
    Tween Scale(core::Transform& transform, float to, float duration);
    /// Turns the local rotation to Euler angles `eulerTo` (degrees) the shorter way over
    /// `duration` seconds.
    Tween Rotation(core::Transform& transform, glm::vec3 eulerTo, float duration);

    /// Cancels every tween on the group (see Tween::Cancel).
    void Cancel(const ui::CanvasGroup& group);
    /// Cancels every scale and rotation tween on the transform.
    void Cancel(const core::Transform& transform);

    /// Tweens waiting out their delay or running.
    int ActiveCount() const;

    /// Advances every tween by `deltaTime` seconds.
    void AdvanceTweens(float deltaTime) override;

private:
    friend class Tween;

    enum class Kind : unsigned char { Alpha, Scale, Rotation };

    struct Record {
        std::uint64_t id = 0;
        Kind kind = Kind::Alpha;
        core::Ref<ui::CanvasGroup> group;
        core::Ref<core::GameObject> object;
        float delay = 0.0f;
        float duration = 0.0f;
        float clock = 0.0f;
        Easing easing = Easing::Linear;
        bool started = false;
        bool finished = false;
        float fromValue = 0.0f;
        float toValue = 0.0f;
        glm::quat fromRotation{1.0f, 0.0f, 0.0f, 0.0f};
        glm::quat toRotation{1.0f, 0.0f, 0.0f, 0.0f};
        std::function<void()> onStart;
        std::function<void()> onComplete;
    };

    Tween Add(Record record);
    /// The unfinished tween with this id in `owner` (may be null), or null.
    static Record* Find(Tweens* owner, std::uint64_t id);
    static bool TargetPresent(const Record& record);
    static void ReadStart(Record& record);
    static void Apply(Record& record, float blend);
    static void Finish(Record& record);

    std::vector<Record> _records;
    std::uint64_t _nextId = 1;
};

}  // namespace engine::tween
