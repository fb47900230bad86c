/*
 * Hands out pooled objects from one cell per kind and keeps one particle instance per effect.
 * Instance makes the pool and Prepare builds its cells; CreateObject and CreateObjects then go
 * through Cell to PoolCell::Get, which takes an idle object, makes a copy or recycles the oldest
 * one in use. A cell keeps idle objects in _pool and handed-out ones in _existingObjects, and
 * _totalCount limits the two together. Returned objects are parked under the pool's transform, and
 * emptied list nodes wait in _spareNodes for the next hand-out.
 */
#include "game/pool/ObjectsPool.h"

#include <algorithm>
#include <array>
#include <string_view>

#include <glm/gtc/quaternion.hpp>

#include "engine/assets/Instantiate.h"
#include "engine/assets/Resources.h"
#include "engine/assets/Template.h"
#include "engine/assets/TypeBuilder.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleSystem.h"
#include "game/flow/GameConstants.h"

namespace FloeRunner {

namespace {

struct Kind {
    ObjectType type;
    const char* path;
    int maxCount;
};

// In the order the cells are built.
constexpr std::array<Kind, 4> kKinds{{
    {ObjectType::SmallIceTriangle, "Prefabs/smallIceTriangle", 400},
    {ObjectType::Penguin, "Prefabs/penguin", GameConstants::MAX_POOLED_PENGUINS},
    {ObjectType::SmallIcebergPart, "Prefabs/smallIcebergPart", 4},
    {ObjectType::BigIcebergPart, "Prefabs/bigIcebergPart", 4},
}};

// Indexes by the enumerator's value, so the names must stay in value order: Penguin is 1 and takes
// the second name.
std::string_view NameOf(ObjectType type) {
    return engine::assets::EnumNames<ObjectType>::names[static_cast<std::size_t>(type)];
}

// Any value other than BigSplash gets the multiplier's name, so a new effect needs its own branch
// here.
const char* EffectName(EffectType type) {
    return type == EffectType::BigSplash ? "bigSplashPE" : "multiplierPE";
}

const glm::quat kNoRotation(1.0f, 0.0f, 0.0f, 0.0f);

}  // namespace

ObjectsPool::PoolCell::PoolCell(ObjectType type, const std::string& path,
                                engine::core::Transform& host, int maxCount)
    : _type(type),
      _template(engine::assets::Resources::Load(path)),
      _host(&host),
      _maxObjectsCount(maxCount) {}

PoolingObject* ObjectsPool::PoolCell::GetObject(engine::core::Transform& host,
                                                const glm::vec3& position,
                                                engine::core::GameObject* owner) {
    return Get(host, &position, owner);
}

PoolingObject* ObjectsPool::PoolCell::GetObject(engine::core::Transform& host,
                                                engine::core::GameObject* owner) {
    return Get(host, nullptr, owner);
}

// Tries the idle stack first, then a new copy, then recycling. With a maximum of 4 and nothing
// given back, the first four calls make copies and the fifth takes over the object from the first.
// An entry found gone lowers the count and the loop tries again, so a destroyed object makes room
// for a new copy.
PoolingObject* ObjectsPool::PoolCell::Get(engine::core::Transform& host, const glm::vec3* position,
                                          engine::core::GameObject* owner) {
    // Every copy made is counted until it is found gone, on the stack or in the handed-out
    // list: at the maximum with the stack empty, the list holds something to recycle.
    for (;;) {
        if (!_pool.empty()) {
            PoolingObject* object = _pool.back().Get();
            _pool.pop_back();
            if (!object || object->IsDestroyed()) {
                --_totalCount;
                continue;
            }
            if (position) {
                object->GetTransform().SetParent(&host);
                object->GetTransform().SetPosition(*position);
            }
            object->Activate(owner);
            Append(*object);
            return object;
        }
        if (_totalCount < _maxObjectsCount) {
            PoolingObject* object = MakeCopy(host, position);
            if (!object) {
                return nullptr;
            }
            Append(*object);
            object->Activate(owner);
            ++_totalCount;
            return object;
        }
        // Needs a maximum of at least 1; otherwise the list could be empty here.
        const Node oldest = _existingObjects.begin();
        PoolingObject* object = oldest->Get();
        if (!object || object->IsDestroyed()) {
            Drop(oldest);
            --_totalCount;
            continue;
        }
        // Found before the recycling forgets the owner, and told last, with the cell in order
        // again: the old holder's count changes and is heard.
        const engine::core::GameObject* from = object->Owner();
        auto* holder = from ? from->GetComponent<PoolingObject::Holder>() : nullptr;
        // Reactivate goes through ClearData, which unparents the object, so the parent and
        // position must be set after it.
        object->Reactivate(owner);
        object->GetTransform().SetParent(&host);
        if (position) {
            object->GetTransform().SetPosition(*position);
        }
        // Moves the node to the newest end without allocating, so the next recycling takes a
        // different object if there is one.
        _existingObjects.splice(_existingObjects.end(), _existingObjects, oldest);
        if (holder) {
            holder->LoseToPool(*object);
        }
        return object;
    }
}

PoolingObject* ObjectsPool::PoolCell::MakeCopy(engine::core::Transform& host,
                                               const glm::vec3* position) {
    if (!_template) {
        return nullptr;
    }
    engine::core::Scene& scene = host.GetGameObject().GetScene();
    engine::core::GameObject& copy =
        position ? engine::assets::Instantiate(scene, *_template, *position, kNoRotation, &host)
                 : engine::assets::Instantiate(scene, *_template, &host);
    auto* object = copy.GetComponent<PoolingObject>();
    // The kind must match because ReturnToPool picks the cell by the object's own Type(); a
    // mismatched copy would go back to another cell.
    if (object && object->Type() == _type) {
        return object;
    }
    engine::core::Log::Error(_template->File() +
                             ": the root object needs a PoolingObject of _type " +
                             std::string(NameOf(_type)) + " to be pooled as one");
    scene.Destroy(copy);
    // Later calls then stop at the check above, so the error is logged once per cell.
    _template = nullptr;
    return nullptr;
}

// The check keeps an object from entering the stack twice, which would hand it to two holders at
// once.
void ObjectsPool::PoolCell::ReturnToPool(PoolingObject& object) {
    if (object.WaitInPool() || object.IsDestroyed()) {
        engine::core::Log::Warning("object is already waiting in pool");
        return;
    }
    ReturnOne(object);
}

// Searches from the oldest entry, so the cost grows with the number handed out. The object is
// parked even when the list does not hold it. Callers check first that it is neither waiting nor
// destroyed.
void ObjectsPool::PoolCell::ReturnOne(PoolingObject& object) {
    const auto node = std::find_if(
        _existingObjects.begin(), _existingObjects.end(),
        [&object](const engine::core::Ref<PoolingObject>& e) { return e.Get() == &object; });
    if (node != _existingObjects.end()) {
        Drop(node);
    }
    object.DisableByPool(*_host);
    _pool.emplace_back(object);
}

// Parks the handed-out objects oldest first, then reverses the whole stack. With A and B idle and
// C in use, the stack becomes A, B, C and then C, B, A, so A, at the back, is handed out next.
void ObjectsPool::PoolCell::ReturnAllObjects() {
    while (!_existingObjects.empty()) {
        const Node oldest = _existingObjects.begin();
        // Read before Drop, which clears the reference in the node.
        PoolingObject* object = oldest->Get();
        Drop(oldest);
        if (!object || object->IsDestroyed()) {
            --_totalCount;
        } else {
            object->DisableByPool(*_host);  // nothing for one parked already
            _pool.emplace_back(*object);
        }
    }
    const auto gone = [](const engine::core::Ref<PoolingObject>& e) {
        return !e || e->IsDestroyed();
    };
    _totalCount -= static_cast<int>(std::count_if(_pool.begin(), _pool.end(), gone));
    std::erase_if(_pool, gone);
    // As a stack rebuilt from its own listing, top first: the old bottom is handed out first.
    std::reverse(_pool.begin(), _pool.end());
}

// Copies in use count towards the target: with a maximum of 4, one copy made and a request for 10,
// three more are made. A count at or below the present total changes nothing.
void ObjectsPool::PoolCell::Reserve(int count) {
    const int target = std::min(count, _maxObjectsCount);
    if (target <= _totalCount) {
        return;
    }
    _pool.reserve(static_cast<std::size_t>(target));
    while (_totalCount < target) {
        PoolingObject* object = MakeCopy(*_host, nullptr);
        if (!object) {
            return;
        }
        ++_totalCount;
        object->DisableByPool(*_host);
        _pool.emplace_back(*object);
    }
    // Tops up list nodes, used and spare, to the target: with a target of 4, one in use and one
    // spare, two are added.
    for (auto nodes = _existingObjects.size() + _spareNodes.size();
         nodes < static_cast<std::size_t>(target); ++nodes) {
        _spareNodes.emplace_back();
    }
}

void ObjectsPool::PoolCell::Append(PoolingObject& object) {
    if (_spareNodes.empty()) {
        _existingObjects.emplace_back(object);
        return;
    }
    _existingObjects.splice(_existingObjects.end(), _spareNodes, _spareNodes.begin());
    _existingObjects.back() = object;
}

// The emptied node is kept for Append instead of being freed. Iterators to it stay valid but then
// belong to _spareNodes.
void ObjectsPool::PoolCell::Drop(Node node) {
    *node = nullptr;
    _spareNodes.splice(_spareNodes.begin(), _existingObjects, node);
}

// The scene matters only when there is no pool yet; an existing one is returned whatever scene is
// passed.
ObjectsPool& ObjectsPool::Instance(engine::core::Scene& scene) {
    if (ObjectsPool* pool = Current()) {
        return *pool;
    }
    ObjectsPool& pool = scene.CreateGameObject("ObjectsPool").AddComponent<ObjectsPool>();
    _current = pool;
    pool.Prepare();
    return pool;
}

// Without an owner, the object goes back to the pool at the next level restart.
PoolingObject* ObjectsPool::CreateObject(ObjectType type, const glm::vec3& position) {
    return CreateObject(type, position, nullptr);
}

PoolingObject* ObjectsPool::CreateObject(ObjectType type, const glm::vec3& position,
                                         engine::core::GameObject* owner) {
    PoolCell* cell = Cell(type);
    if (!cell) {
        engine::core::Log::Info("warning - wrong pool master call");
        return nullptr;
    }
    return cell->GetObject(GetTransform(), position, owner);
}

std::optional<std::vector<PoolingObject*>> ObjectsPool::CreateObjects(
    ObjectType type, int count, engine::core::GameObject* owner) {
    std::vector<PoolingObject*> objects;
    if (!CreateObjects(type, count, owner, objects)) {
        return std::nullopt;
    }
    return objects;
}

bool ObjectsPool::CreateObjects(ObjectType type, int count, engine::core::GameObject* owner,
                                std::vector<PoolingObject*>& into) {
    PoolCell* cell = Cell(type);
    if (!cell) {
        engine::core::Log::Warning("wrong pooling object type");
        return false;
    }
    const std::size_t before = into.size();
    into.reserve(before + static_cast<std::size_t>(std::max(count, 0)));
    for (int i = 0; i < count; ++i) {
        PoolingObject* object = cell->GetObject(GetTransform(), owner);
        if (!object) {
            // Only a cell without a usable template fails, and it fails from its first call.
            into.resize(before);
            return false;
        }
        into.push_back(object);
    }
    return true;
}

void ObjectsPool::ReturnToPool(PoolingObject& object) {
    if (PoolCell* cell = Cell(object.Type())) {
        cell->ReturnToPool(object);
    } else {
        LogWrongType();
    }
}

// LoseToPool is not called on this path, so holders are not told that their objects went back.
void ObjectsPool::ReturnAllObjectsToPool() {
    for (auto& [type, cell] : _pools) {
        cell.ReturnAllObjects();
    }
}

void ObjectsPool::Reserve(ObjectType type, int count) {
    if (PoolCell* cell = Cell(type)) {
        cell->Reserve(count);
    }
    // Every copy may wait under the pool at once: giving them back never grows its list.
    int copies = 0;
    for (const auto& [kind, cell] : _pools) {
        copies += cell.TotalCount();
    }
    GetTransform().ReserveChildren(copies);
}

// The map entry, not the pointer, decides whether to load, so an effect stored as missing is not
// loaded again.
void ObjectsPool::PlayEffect(const glm::vec3& position, EffectType effectType) {
    const auto found = _effects.find(effectType);
    engine::render::ParticleSystem* effect =
        found != _effects.end() ? found->second.Get() : LoadParticleSystem(effectType);
    if (effect) {
        effect->GetTransform().SetPosition(position);
        effect->Play();
    }
}

void ObjectsPool::PrepareEffect(EffectType effectType) {
    if (!_effects.contains(effectType)) {
        LoadParticleSystem(effectType);
    }
}

ObjectsPool::PoolCell* ObjectsPool::Cell(ObjectType type) {
    const auto found = _pools.find(type);
    return found != _pools.end() ? &found->second : nullptr;
}

void ObjectsPool::Reflect(engine::assets::TypeBuilder<ObjectsPool>& /*type*/) {}

void ObjectsPool::LogWrongType() {
    engine::core::Log::Info("warning - wrong type of pooling object");
}

void ObjectsPool::Prepare() {
    engine::core::Transform& host = GetTransform();
    for (const Kind& kind : kKinds) {
        // try_emplace builds each cell in place: the first kind.type is the map key, the second
        // the constructor's argument. A kind already present would keep its cell.
        _pools.try_emplace(kind.type, kind.type, kind.path, host, kind.maxCount);
    }
    host.SetPosition(glm::vec3(0.0f));
    host.SetRotation(kNoRotation);
    _effects.clear();
}

engine::render::ParticleSystem* ObjectsPool::LoadParticleSystem(EffectType effectType) {
    engine::render::ParticleSystem* effect = nullptr;
    const std::string path = std::string(EFFECTS_PREFIX) + EffectName(effectType);
    if (const engine::assets::Template* source = engine::assets::Resources::Load(path)) {
        engine::core::GameObject& copy =
            engine::assets::Instantiate(GetScene(), *source, &GetTransform());
        effect = copy.GetComponent<engine::render::ParticleSystem>();
        if (!effect) {
            engine::core::Log::Error(source->File() + ": the root object has no ParticleSystem");
        }
    }
    // Kept even when missing, so that a broken effect is reported once.
    _effects.emplace(effectType, effect);
    return effect;
}

}  // namespace FloeRunner
