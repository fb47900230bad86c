#include "game/crowd/AnimalsPack.h"

#include <algorithm>
#include <optional>
#include <utility>

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>

#include "engine/assets/TypeBuilder.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Interpolation.h"
#include "engine/math/Rotation.h"
#include "game/crowd/SpareCrowds.h"
#include "game/flow/GameManager.h"
#include "game/pool/ObjectsPool.h"

namespace FloeRunner {

namespace {

using engine::core::Random;
using engine::core::Ref;
using engine::core::Transform;

// Below this squared distance a walking penguin has reached its place.
constexpr float kArrivedSqr = 9.9999994e-11f;
// A shorter direction counts as none, which looks along no turn at all.
constexpr float kMinDirection = 1e-5f;
// A penguin keeps its place when the crowd grows with this chance.
constexpr float kKeepPlaceChance = 0.75f;
// Dropped penguins walk this much faster than a crowd re-laying itself.
constexpr float kFlyOutSpeedCf = 20.0f;
// How far and how high dropped penguins are thrown.
constexpr float kFlyOutDistance = 10.0f;
constexpr float kFlyOutLift = 5.0f;

const glm::vec3 kUp(0.0f, 1.0f, 0.0f);

}  // namespace

void AnimalsPack::ApplyAnimalsDispersion(float x) {
    s_animalsDispersion = x;
}

AnimalsPack& AnimalsPack::CreateEmpty(engine::core::Scene& scene, bool spare) {
    if (AnimalsPack* ready = spare ? SpareCrowds::Take(scene) : nullptr) {
        return *ready;
    }
    // The pack wakes here and joins the hub.
    return scene.CreateGameObject("animalsPack").AddComponent<AnimalsPack>();
}

AnimalsPack& AnimalsPack::MakeSpare(engine::core::Scene& scene) {
    AnimalsPack& pack = CreateEmpty(scene, false);
    // Room for the most a crowd can hold; otherwise as new.
    pack.Prepare(0, GameConstants::MAX_POOLED_PENGUINS);
    pack._maxCount = GameConstants::MAX_ANIMALS_COUNT;
    pack._isActive = false;
    return pack;
}

AnimalsPack& AnimalsPack::Create(engine::core::Scene& scene, int animalsCount, int maxCount,
                                 Transform* host) {
    return Make(scene, animalsCount, maxCount, host, false);
}

AnimalsPack& AnimalsPack::CreateInRun(engine::core::Scene& scene, int animalsCount, int maxCount,
                                      Transform* host) {
    return Make(scene, animalsCount, maxCount, host, true);
}

AnimalsPack& AnimalsPack::Make(engine::core::Scene& scene, int animalsCount, int maxCount,
                               Transform* host, bool spare) {
    AnimalsPack& pack = CreateEmpty(scene, spare);
    pack.GetTransform().SetParent(host);
    pack.Prepare(animalsCount, maxCount);
    return pack;
}

AnimalsPack& AnimalsPack::Create(engine::core::Scene& scene,
                                 const std::vector<Ref<Penguin>>& animals) {
    AnimalsPack& pack = CreateEmpty(scene, true);
    pack._animals.assign(animals.begin(), animals.end());
    pack.AdoptAnimals();
    pack.SetCount(static_cast<int>(pack._animals.size()));
    pack._status = pack._animals.empty() ? AnimalStatus::Empty : AnimalStatus::Idle;
    return pack;
}

AnimalsPack& AnimalsPack::TransferAnimals(AnimalsPack& origin) {
    AnimalsPack& pack = CreateEmpty(origin.GetScene(), true);
    pack._animals = std::move(origin._animals);
    origin._animals.clear();
    pack.SetCount(origin._count);
    pack._maxCount = origin._maxCount;
    pack.GetTransform().SetPosition(origin.GetTransform().Position());
    pack.GetTransform().SetRotation(origin.GetTransform().Rotation());
    if (pack._count != 0) {
        pack.AdoptAnimals();
        pack._status = AnimalStatus::Idle;
    } else {
        pack._animals.clear();
        pack._status = AnimalStatus::Empty;
    }
    origin.SetCount(0);
    origin._isActive = false;
    return pack;
}

void AnimalsPack::SetCount(int v) {
    if (v == _count) {
        return;
    }
    const int old = _count;
    _count = v;
    ChangeCountEvent.Raise(v - old);
    ChangePercentEvent.Raise(Percent());
}

float AnimalsPack::Percent() const {
    return _maxCount == 0 ? 0.0f : static_cast<float>(_count) / static_cast<float>(_maxCount);
}

int AnimalsPack::UsableMax(int maxCount) {
    // More could never be handed out at once: the pool would recycle the crowd's own penguins.
    return std::clamp(maxCount, 0, GameConstants::MAX_POOLED_PENGUINS);
}

void AnimalsPack::Prepare(int count, int maxCount) {
    // A level may ask for any number: fewer than none is none.
    SetCount(std::max(count, 0));
    _maxCount = UsableMax(maxCount);
    if (_count > _maxCount) {
        SetCount(_maxCount);
    }
    // Room for the most it can hold, so that growing allocates nothing.
    const auto room = static_cast<std::size_t>(_maxCount);
    _animals.reserve(room);
    _newPositions.reserve(room);
    _places.reserve(room);
    _taken.reserve(room);
    _dropOrder.reserve(room);
    _chosen.reserve(room);
    GetTransform().ReserveChildren(static_cast<int>(room));
    _animals.clear();
    if (_count <= 0) {
        _status = AnimalStatus::Empty;
    } else {
        // Only as many as the pack may hold are laid out and asked for.
        Layout(_count, _dispersionCf, _places);
        TakePenguins(_count);
        for (std::size_t i = 0; i < _animals.size(); ++i) {
            if (Penguin* penguin = _animals[i].Get()) {
                Transform& t = penguin->GetTransform();
                t.SetParent(&GetTransform());
                t.SetLocalPosition(glm::vec3(_places[i].x * _xCrowdScale, _places[i].y,
                                             _places[i].z * _zCrowdScale));
                t.SetLocalRotation(engine::math::AngleAxis(Random::Value() * 360.0f, kUp));
            }
        }
        _status = AnimalStatus::Idle;
    }
    _isActive = true;
    if (const GameManager* manager = GameManager::Current()) {
        _isPaused = manager->IsPaused();
    }
}

std::size_t AnimalsPack::TakePenguins(int count) {
    _taken.clear();
    const bool taken = ObjectsPool::Instance(GetScene())
                           .CreateObjects(ObjectType::Penguin, count, &GetGameObject(), _taken);
    // Taken after the pool is asked: a penguin it recycled from this very crowd has left it.
    const std::size_t first = _animals.size();
    if (!taken) {
        return first;
    }
    for (PoolingObject* object : _taken) {
        auto* penguin = dynamic_cast<Penguin*>(object);
        if (object && !penguin) {
            engine::core::Log::Error(
                "Prefabs/penguin: the pooled object has no Penguin component; the crowd leaves "
                "its place empty");
        }
        _animals.emplace_back(penguin);
    }
    return first;
}

void AnimalsPack::AdoptAnimals() {
    for (const Ref<Penguin>& penguin : _animals) {
        if (penguin) {
            penguin->GetTransform().SetParent(&GetTransform());
            penguin->SetOwner(&GetGameObject());
        }
    }
}

void AnimalsPack::Layout(int count, float dispersionCf, std::vector<glm::vec3>& places) {
    GameConstants::GenerateCirclePositions(count, Penguin::PENGUIN_RADIUS(),
                                           s_animalsDispersion * dispersionCf, places);
}

std::size_t AnimalsPack::Held() const {
    return std::min(static_cast<std::size_t>(std::max(_count, 0)), _animals.size());
}

void AnimalsPack::FlyTo(AnimalsPack* target, float speedCf) {
    _status = AnimalStatus::Fly;
    GetTransform().SetParent(nullptr);
    _targetPack = target;
    _savedVector = GetTransform().Position();
    _statusProgress = 0.0f;
    if (_count > 0) {
        for (const Ref<Penguin>& penguin : _animals) {
            if (penguin) {
                penguin->Animate(PenguinAnimationType::Fly);
            }
        }
    }
    _flySpeedCf = speedCf;
}

void AnimalsPack::Update() {
    if (_isPaused || !_isActive) {
        return;
    }
    switch (_status) {
        case AnimalStatus::Repositioning:
            Reposition(1.0f);
            break;
        case AnimalStatus::Fly:
            Fly();
            break;
        case AnimalStatus::FlyOut:
            if (Reposition(kFlyOutSpeedCf)) {
                ClearAndDestroy();
            }
            break;
        case AnimalStatus::Empty:
        case AnimalStatus::Idle:
        case AnimalStatus::Joy:
            break;
    }
}

void AnimalsPack::Fly() {
    _statusProgress = engine::math::StepToward(
        _statusProgress, 1.0f,
        GameConstants::ANIMAL_PACK_FLY_SPEED * _flySpeedCf * engine::core::Time::DeltaTime());
    AnimalsPack* target = _targetPack.Get();
    // The target may move meanwhile (the ship does): the line runs to where it is now. A target
    // that is gone leaves the pack where it is until the flight ends.
    if (target) {
        const glm::vec3 end = target->GetTransform().Position();
        GetTransform().SetPosition(_savedVector +
                                   (end - _savedVector) * engine::math::Clamp01(_statusProgress));
    }
    if (_statusProgress == 1.0f) {
        _isActive = false;
        _status = AnimalStatus::Empty;
        if (target) {
            target->AddPack(*this);
        } else {
            ClearAndDestroy();
        }
    }
}

bool AnimalsPack::Reposition(float speedCf) {
    const float step =
        engine::core::Time::DeltaTime() * GameConstants::PENGUINS_REPOSITIONING_SPEED * speedCf;
    const glm::vec3 up = GetTransform().Up();
    const std::size_t count = std::min(Held(), _newPositions.size());
    std::size_t arrived = 0;
    for (std::size_t i = 0; i < count; ++i) {
        Penguin* penguin = _animals[i].Get();
        if (!penguin) {
            ++arrived;
            continue;
        }
        Transform& t = penguin->GetTransform();
        const glm::vec3 place = _newPositions[i];
        const glm::vec3 position = engine::math::StepToward(t.LocalPosition(), place, step);
        t.SetLocalPosition(position);
        const glm::vec3 toPlace = place - position;
        if (glm::dot(toPlace, toPlace) < kArrivedSqr) {
            ++arrived;
            continue;
        }
        // The heading is worked out in the pack's frame but set as a world rotation; the two
        // differ only for a turned pack.
        const float length = glm::length(toPlace);
        const glm::vec3 direction = length > kMinDirection ? toPlace / length : glm::vec3(0.0f);
        t.SetRotation(engine::math::LookRotation(direction, up));
    }
    if (arrived != count) {
        return false;
    }
    _status = AnimalStatus::Idle;
    _newPositions.clear();
    return true;
}

int AnimalsPack::AddPack(AnimalsPack& ap) {
    ChangeAnimalsCount(ap.Count());
    ap.ClearAndDestroy();
    return _count;
}

int AnimalsPack::ChangeAnimalsCount(int x) {
    // A pack above its maximum (only after SetMaxCount lowered it) has no room either.
    if (x <= 0 || _count >= _maxCount) {
        return _count;
    }
    const int add = std::min(x, _maxCount - _count);
    const int newCount = _count + add;
    // Penguins that were given back (OnLevelDestroyed) are missing from the array: the new
    // ones fill up to the new count, so that every counted penguin stands in the crowd.
    const std::size_t existing = Held();
    Layout(newCount, _dispersionCf, _places);
    _newPositions.assign(_places.size(), glm::vec3(0.0f));
    for (std::size_t i = 0; i < _places.size(); ++i) {
        if (i < existing && Random::Value() <= kKeepPlaceChance && _animals[i]) {
            _newPositions[i] = _animals[i]->GetTransform().LocalPosition();
        } else {
            _newPositions[i] =
                glm::vec3(_places[i].x * _xCrowdScale, _places[i].y, _places[i].z * _zCrowdScale);
        }
    }
    SetCount(newCount);

    _animals.resize(existing);
    const std::size_t first = TakePenguins(newCount - static_cast<int>(existing));
    const float spread = 2.0f * Penguin::PENGUIN_RADIUS();
    for (std::size_t i = first; i < _animals.size(); ++i) {
        if (Penguin* penguin = _animals[i].Get()) {
            Transform& t = penguin->GetTransform();
            t.SetParent(&GetTransform());
            const glm::vec2 d = Random::InsideUnitCircle();
            t.SetLocalPosition(glm::vec3(spread * d.x, 0.0f, spread * d.y));
            t.SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        }
    }
    _status = AnimalStatus::Repositioning;
    return _count;
}

void AnimalsPack::DropAnimals(int x, const glm::vec3& hitVector) {
    // A negative share would index before the crowd.
    if (x <= 0 || _status == AnimalStatus::Empty) {
        return;
    }
    const std::size_t count = Held();
    const auto drop = static_cast<std::size_t>(x);
    AnimalsPack* flying = nullptr;
    if (drop >= count) {
        flying = &TransferAnimals(*this);
    } else {
        // The lists are the pack's own, kept between hits.
        std::vector<std::size_t>& index = _dropOrder;
        index.resize(count);
        for (std::size_t i = 0; i < count; ++i) {
            index[i] = i;
        }
        std::vector<Ref<Penguin>>& chosen = _chosen;
        chosen.clear();
        for (std::size_t i = 0; i < drop; ++i) {
            // From i + 1 on: the penguin at position i of the list is never taken at step i, so
            // a single drop always keeps the first penguin.
            const auto a = static_cast<std::size_t>(
                Random::Range(static_cast<int>(i) + 1, static_cast<int>(count)));
            chosen.push_back(_animals[index[a]]);
            index[a] = index[i];
        }
        flying = &Create(GetScene(), chosen);
        chosen.clear();
        for (std::size_t j = drop; j < count; ++j) {
            chosen.push_back(_animals[index[j]]);
        }
        _animals.assign(chosen.begin(), chosen.end());  // keeps the crowd's room
        SetCount(static_cast<int>(_animals.size()));
        // Those left stop where they stand; the gaps stay.
        _status = AnimalStatus::Idle;
    }
    flying->FlyOut(hitVector);
}

void AnimalsPack::FlyOut(const glm::vec3& dir) {
    _status = AnimalStatus::FlyOut;
    _savedVector = dir;
    _isActive = true;
    _newPositions.assign(static_cast<std::size_t>(std::max(_count, 0)), glm::vec3(0.0f));
    // The targets are taken in the pack's frame although they start from world positions: for
    // a pack taken over from another that is where the old pack stood.
    const std::size_t count = std::min(Held(), _newPositions.size());
    for (std::size_t i = 0; i < count; ++i) {
        if (Penguin* penguin = _animals[i].Get()) {
            const glm::vec3 from = penguin->GetTransform().Position();
            const glm::vec3 u = Random::OnUnitSphere();
            const float r = Random::Value();
            _newPositions[i] =
                from + kFlyOutDistance * (dir + u + glm::vec3(0.0f, kFlyOutLift * r, 0.0f));
        }
    }
}

void AnimalsPack::ClearAndDestroy() {
    // The engine has no "shutting down" flag to check; while a scene is torn down nothing
    // calls this (the hub raises nothing and no pack ticks).
    ObjectsPool* pool = ObjectsPool::Current();
    for (const Ref<Penguin>& penguin : _animals) {
        if (penguin) {
            penguin->GetTransform().SetParent(nullptr);
            if (pool) {
                pool->ReturnToPool(*penguin);
            }
        }
    }
    _animals.clear();
    Transform& t = GetTransform();
    while (t.ChildCount() > 0) {
        t.Child(t.ChildCount() - 1).SetParent(nullptr);
    }
    GetScene().Destroy(GetGameObject());
}

void AnimalsPack::RepositionAll(const glm::vec3& newPos) {
    _status = AnimalStatus::Repositioning;
    // Made anew for the whole crowd: an Idle pack keeps no places.
    _newPositions.assign(static_cast<std::size_t>(std::max(_count, 0)), glm::vec3(0.0f));
    const glm::vec3 offset = newPos - GetTransform().Position();
    const std::size_t count = std::min(Held(), _newPositions.size());
    for (std::size_t i = 0; i < count; ++i) {
        if (Penguin* penguin = _animals[i].Get()) {
            _newPositions[i] = offset + penguin->GetTransform().LocalPosition();
        }
    }
}

void AnimalsPack::MakeJoy() {
    _status = AnimalStatus::Joy;
    for (const Ref<Penguin>& penguin : _animals) {
        if (penguin) {
            penguin->Animate(PenguinAnimationType::Joy);
        }
    }
}

void AnimalsPack::SetCrowdScale(float x, float z) {
    _xCrowdScale = x;
    _zCrowdScale = z;
}

void AnimalsPack::SetDispersionCf(float x) {
    _dispersionCf = x;
    if (_status == AnimalStatus::Idle) {
        // Unlike a new or growing crowd, this layout leaves the crowd scale out.
        // Into the kept list: a widening ship lays its crowd out again in many frames.
        Layout(_count, x, _newPositions);
        _status = AnimalStatus::Repositioning;
    }
}

void AnimalsPack::LevelRestart() {
    RestartableObject::LevelRestart();
    CheckForExistability();
}

void AnimalsPack::LevelChanged(LevelSettings* /*ls*/) {
    CheckForExistability();
}

void AnimalsPack::CheckForExistability() {
    if (_status == AnimalStatus::Fly || _status == AnimalStatus::FlyOut) {
        ClearAndDestroy();
    }
}

void AnimalsPack::LoseToPool(PoolingObject& object) {
    const auto found = std::find_if(_animals.begin(), _animals.end(),
                                    [&object](const auto& p) { return p.Get() == &object; });
    if (found == _animals.end()) {
        return;
    }
    const auto index = static_cast<std::size_t>(found - _animals.begin());
    const bool counted = index < Held();
    _animals.erase(found);
    // The places follow the crowd's order: the lost penguin's place goes with it.
    if (index < _newPositions.size()) {
        _newPositions.erase(_newPositions.begin() + static_cast<std::ptrdiff_t>(index));
    }
    if (counted) {
        SetCount(_count - 1);
    }
}

void AnimalsPack::OnLevelDestroyed() {
    if (_animals.empty()) {
        return;
    }
    if (ObjectsPool* pool = ObjectsPool::Current()) {
        pool->ReturnToPool(_animals, ObjectType::Penguin);
    }
    _animals.clear();
    _status = AnimalStatus::Empty;
}

void AnimalsPack::Reflect(engine::assets::TypeBuilder<AnimalsPack>& type) {
    type.Base<RestartableObject>()
        .Field("_xCrowdScale", &AnimalsPack::_xCrowdScale)
        .Field("_zCrowdScale", &AnimalsPack::_zCrowdScale)
        .Field("_dispersionCf", &AnimalsPack::_dispersionCf);
    type.State("Status", &AnimalsPack::_status)
        .State("_animals", &AnimalsPack::_animals)
        .State("_newPositions", &AnimalsPack::_newPositions)
        .State("_targetPack", &AnimalsPack::_targetPack)
        .State("_savedVector", &AnimalsPack::_savedVector)
        .State("_statusProgress", &AnimalsPack::_statusProgress)
        .State("_flySpeedCf", &AnimalsPack::_flySpeedCf)
        .State("_count", &AnimalsPack::_count)
        .State("_maxCount", &AnimalsPack::_maxCount)
        .State("_isActive", &AnimalsPack::_isActive);
}

}  // namespace FloeRunner
