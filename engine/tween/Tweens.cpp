/*
 * Keeps the tweens in one list ordered by id and steps them once per frame. Add appends a record,
 * AdvanceTweens takes it through delay, start, steps and completion, and Finish marks it as done.
 * Marked records stay in the list until the end of the next pass, so the other methods have to
 * skip them. Callbacks may add or cancel tweens during a pass, which is why little is held across
 * a call.
 */
#include "engine/tween/Tweens.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace engine::tween {

namespace {
// Frame times are sums of floats: allow for rounding so that ten 0.1 s frames make a second.
constexpr float kTimeTolerance = 1e-5f;

// Not owned: the destructor clears it so that it never points at a destroyed system.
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

Tween Tweens::Add(const core::Object& owner, std::unique_ptr<Track> track, float duration) {
    Record record;
    // Ids start at 1 and are not reused, so an old handle can't reach a newer tween, and the 0 of
    // a default handle matches none.
    record.id = _nextId++;
    record.owner = &owner;
    record.track = std::move(track);
    record.duration = std::max(0.0f, duration);
    _records.push_back(std::move(record));
    return Tween(*this, _records.back().id);
}

// Marks without erasing, so it may be called from a tween's callback while AdvanceTweens is
// indexing the list.
void Tweens::Cancel(const core::Object& owner) {
    for (Record& r : _records) {
        if (!r.finished && r.owner.Get() == &owner) {
            Finish(r);
        }
    }
}

void Tweens::CancelTree(const core::GameObject& root) {
    const core::Transform& top = root.GetTransform();
    for (Record& r : _records) {
        const core::Object* owner = r.owner.Get();
        if (r.finished || !owner) {
            continue;
        }
        // An owner is either a game object itself or a component that leads to one. Other owners,
        // and components without a game object, leave this null and their tweens are kept.
        const core::GameObject* object = dynamic_cast<const core::GameObject*>(owner);
        if (const auto* component = dynamic_cast<const core::Component*>(owner)) {
            object = component->HasGameObject() ? &component->GetGameObject() : nullptr;
        }
        if (object && object->GetTransform().IsChildOf(top)) {
            Finish(r);
        }
    }
}

int Tweens::ActiveCount() const {
    return static_cast<int>(std::count_if(_records.begin(), _records.end(),
                                          [](const Record& r) { return !r.finished; }));
}

Tweens::Record* Tweens::Find(Tweens* tweens, std::uint64_t id) {
    if (!tweens) {
        return nullptr;
    }
    // Records stay in the order they were made, so their ids ascend.
    std::vector<Record>& records = tweens->_records;
    // Binary search for the first id not below the wanted one; it may land on a later tween if the
    // wanted one has been erased, hence the id check that follows.
    auto it = std::lower_bound(records.begin(), records.end(), id,
                               [](const Record& r, std::uint64_t key) { return r.id < key; });
    if (it == records.end() || it->id != id || it->finished) {
        return nullptr;
    }
    return &*it;
}

void Tweens::AdvanceTweens(float deltaTime) {
    // Callbacks, getters and setters may make tweens, which go to the end (and may move the
    // records): index, look the record up again after each of them, and leave the new ones for
    // the next frame.
    const std::size_t count = _records.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (_records[i].finished) {
            continue;
        }
        if (!_records[i].owner) {
            Finish(_records[i]);
            continue;
        }
        _records[i].clock += deltaTime;
        if (!_records[i].started) {
            // With a delay of 1, a clock that rounding left at 0.999995 already counts as there.
            if (_records[i].clock + kTimeTolerance < _records[i].delay) {
                continue;
            }
            // Set before the callback runs, so Delay and OnStart called from inside it have no
            // effect.
            _records[i].started = true;
            // The callback is moved out of the record first: it may add tweens, which can move the
            // record, or cancel this one, which clears the stored function while it would be
            // running.
            if (const auto onStart = std::exchange(_records[i].onStart, nullptr)) {
                onStart();
            }
            if (_records[i].finished) {
                continue;  // cancelled by its start callback
            }
            _records[i].track->ReadStart();
        }
        // Time past the delay counts towards the tween: with a delay of 0.5 and a clock of 0.6,
        // the first step is already 0.1 s in.
        const float elapsed = _records[i].clock - _records[i].delay;
        // A duration of 0 always completes here, so the division below never has a zero divisor.
        // Elapsed may be just under 0 because of the tolerance, which Evaluate clamps.
        const bool complete = elapsed + kTimeTolerance >= _records[i].duration;
        _records[i].track->Apply(
            complete ? 1.0f : Evaluate(_records[i].easing, elapsed / _records[i].duration));
        // The setter may have cancelled this tween during Apply, and then it must not complete.
        if (complete && !_records[i].finished) {
            const auto onComplete = std::exchange(_records[i].onComplete, nullptr);
            // Finished before the callback runs, so there the tween's handle is already inactive.
            // Finish also clears onComplete, which is why it was taken out first.
            Finish(_records[i]);
            if (onComplete) {
                onComplete();
            }
        }
    }
    // Erasing waits until the loop is over so that the indexes hold, and it keeps the ascending
    // order that Find searches by.
    std::erase_if(_records, [](const Record& r) { return r.finished; });
}

void Tweens::Finish(Record& record) {
    record.finished = true;
    record.onStart = nullptr;
    record.onComplete = nullptr;
}

}  // namespace engine::tween
