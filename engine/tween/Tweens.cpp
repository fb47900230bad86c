#include "engine/tween/Tweens.h"

#include <algorithm>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Interpolation.h"
#include "engine/math/Rotation.h"
#include "engine/ui/CanvasGroup.h"

namespace engine::tween {

namespace {
// Frame times are sums of floats: allow for rounding so that ten 0.1 s frames make a second.
constexpr float kTimeTolerance = 1e-5f;

Tweens* current = nullptr;
}  // namespace

Tweens::~Tweens() {
    if (current == this) {
        current = nullptr;
    }
}

Tweens* Tweens::Current() {
    return current;
}

void Tweens::SetCurrent(Tweens* tweens) {
    current = tweens;
}

Tween Tweens::Alpha(ui::CanvasGroup& group, float to, float duration) {
    Record record;
    record.kind = Kind::Alpha;
    record.group = &group;
    record.toValue = to;
    record.duration = duration;
    return Add(std::move(record));
}

Tween Tweens::Scale(core::Transform& transform, float to, float duration) {
    Record record;
    record.kind = Kind::Scale;
    record.object = &transform.GetGameObject();
    record.toValue = to;
    record.duration = duration;
    return Add(std::move(record));
}

Tween Tweens::Rotation(core::Transform& transform, glm::vec3 eulerTo, float duration) {
    Record record;
    record.kind = Kind::Rotation;
    record.object = &transform.GetGameObject();
    record.toRotation = math::Euler(eulerTo);
    record.duration = duration;
    return Add(std::move(record));
}

Tween Tweens::Add(Record record) {
    record.id = _nextId++;
    record.duration = std::max(0.0f, record.duration);
    _records.push_back(std::move(record));
    return Tween(*this, _records.back().id);
}

void Tweens::Cancel(const ui::CanvasGroup& group) {
    for (Record& r : _records) {
        if (!r.finished && r.kind == Kind::Alpha && r.group.Get() == &group) {
            Finish(r);
        }
    }
}

void Tweens::Cancel(const core::Transform& transform) {
    for (Record& r : _records) {
        if (!r.finished && r.kind != Kind::Alpha && r.object.Get() == &transform.GetGameObject()) {
            Finish(r);
        }
    }
}

int Tweens::ActiveCount() const {
    return static_cast<int>(std::count_if(_records.begin(), _records.end(),
                                          [](const Record& r) { return !r.finished; }));
}

Tweens::Record* Tweens::Find(Tweens* owner, std::uint64_t id) {
    if (!owner) {
        return nullptr;
    }
    // Records stay in the order they were made, so their ids ascend.
    std::vector<Record>& records = owner->_records;
    auto it = std::lower_bound(records.begin(), records.end(), id,
                               [](const Record& r, std::uint64_t key) { return r.id < key; });
    if (it == records.end() || it->id != id || it->finished) {
        return nullptr;
    }
    return &*it;
}

void Tweens::AdvanceTweens(float deltaTime) {
    // Callbacks may make tweens, which go to the end (and may move the records): index, and
    // leave those for the next frame.
    const std::size_t count = _records.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (_records[i].finished) {
            continue;
        }
        if (!TargetPresent(_records[i])) {
            Finish(_records[i]);
            continue;
        }
        _records[i].clock += deltaTime;
        if (!_records[i].started) {
            if (_records[i].clock + kTimeTolerance < _records[i].delay) {
                continue;
            }
            _records[i].started = true;
            if (const auto onStart = std::exchange(_records[i].onStart, nullptr)) {
                onStart();
            }
            if (_records[i].finished) {
                continue;  // cancelled by its start callback
            }
            ReadStart(_records[i]);
        }
        Record& r = _records[i];
        const float elapsed = r.clock - r.delay;
        const bool complete = elapsed + kTimeTolerance >= r.duration;
        Apply(r, complete ? 1.0f : Evaluate(r.easing, elapsed / r.duration));
        if (complete) {
            const auto onComplete = std::exchange(r.onComplete, nullptr);
            Finish(r);
            if (onComplete) {
                onComplete();
            }
        }
    }
    std::erase_if(_records, [](const Record& r) { return r.finished; });
}

bool Tweens::TargetPresent(const Record& record) {
    return record.kind == Kind::Alpha ? bool(record.group) : bool(record.object);
}

void Tweens::ReadStart(Record& record) {
    switch (record.kind) {
        case Kind::Alpha:
            record.fromValue = record.group->Alpha();
            break;
        case Kind::Scale:
            record.fromValue = record.object->GetTransform().LocalScale().x;
            break;
        case Kind::Rotation:
            record.fromRotation = record.object->GetTransform().LocalRotation();
            break;
    }
}

void Tweens::Apply(Record& record, float blend) {
    switch (record.kind) {
        case Kind::Alpha:
            record.group->SetAlpha(math::Lerp(record.fromValue, record.toValue, blend));
            break;
        case Kind::Scale:
            record.object->GetTransform().SetLocalScale(
                glm::vec3(math::Lerp(record.fromValue, record.toValue, blend)));
            break;
        case Kind::Rotation:
            record.object->GetTransform().SetLocalRotation(
                blend >= 1.0f ? record.toRotation
                              : math::Slerp(record.fromRotation, record.toRotation, blend));
            break;
    }
}

void Tweens::Finish(Record& record) {
    record.finished = true;
    record.onStart = nullptr;
    record.onComplete = nullptr;
}

}  // namespace engine::tween
