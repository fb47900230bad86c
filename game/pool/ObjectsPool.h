#pragma once

#include <list>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/assets/Reflect.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/pool/EffectType.h"
#include "game/pool/ObjectType.h"
#include "game/pool/PoolingObject.h"

namespace engine::assets {
class Template;
}
namespace engine::core {
class GameObject;
class Scene;
class Transform;
}  // namespace engine::core
namespace engine::render {
class ParticleSystem;
}

namespace FloeRunner {

/// The one registry of pooled objects: a cell per kind that hands objects out, takes them back
/// and, at the kind's maximum, recycles the oldest one in use (telling the PoolingObject::Holder
/// on its owner that it has lost it); and one reusable instance per particle effect. Made on
/// first use and kept for the run; it destroys nothing. Once a kind has warmed up, handing out
/// and taking back allocate nothing.
class ObjectsPool : public engine::core::Component {
public:
    /// One kind's objects: an idle stack, the handed-out ones oldest first, and the count of
    /// copies made.
    class PoolCell {
    public:
        /// Loads the template of `type` at `path`; one that cannot be loaded is logged as an
        /// error naming the file, and the cell then hands nothing out.
        PoolCell(ObjectType type, const std::string& path, engine::core::Transform& host,
                 int maxCount);

        /// Hands out one object under `host`, made at `position` in world space with no
        /// rotation (or moved there); null when the cell has no usable template.
        PoolingObject* GetObject(engine::core::Transform& host, const glm::vec3& position,
                                 engine::core::GameObject* owner);
        /// Hands out one object under `host` at the template's own placement (a new copy) or
        /// where it was parked (an idle or recycled one); null as above.
        PoolingObject* GetObject(engine::core::Transform& host, engine::core::GameObject* owner);
        /// Takes one object back; refused with a warning when it waits already or is destroyed.
        void ReturnToPool(PoolingObject& object);
        /// Takes back, in order, every present element of `list` (references to pooled objects)
        /// that is not already waiting, silently skipping the others.
        template <class List>
        void ReturnToPool(const List& list) {
            for (const auto& element : list) {
                PoolingObject* object = element.Get();
                if (object && !object->WaitInPool() && !object->IsDestroyed()) {
                    ReturnOne(*object);
                }
            }
        }
        /// Parks every handed-out object and drops absent entries from the idle stack.
        void ReturnAllObjects();
        /// Makes idle copies until `count` copies exist (at most the cell's maximum), with room
        /// to hand them all out, so that a level's first use of them allocates nothing.
        void Reserve(int count);

        /// Idle objects on the stack.
        int Count() const { return static_cast<int>(_pool.size()); }
        /// Copies made and still counted.
        int TotalCount() const { return _totalCount; }
        int MaxObjectsCount() const { return _maxObjectsCount; }
        /// The handed-out objects, oldest first (absent entries included).
        const std::list<engine::core::Ref<PoolingObject>>& ExistingObjects() const {
            return _existingObjects;
        }

    private:
        using Node = std::list<engine::core::Ref<PoolingObject>>::iterator;

        PoolingObject* Get(engine::core::Transform& host, const glm::vec3* position,
                           engine::core::GameObject* owner);
        /// A new copy under `host`, or null (with an error) when the template has no pooled
        /// object of the cell's kind; such a template is not used again.
        PoolingObject* MakeCopy(engine::core::Transform& host, const glm::vec3* position);
        void ReturnOne(PoolingObject& object);
        // The handed-out list reuses the nodes it drops, so that warm cells never allocate.
        void Append(PoolingObject& object);
        void Drop(Node node);

        ObjectType _type;
        std::vector<engine::core::Ref<PoolingObject>> _pool;
        std::list<engine::core::Ref<PoolingObject>> _existingObjects;
        std::list<engine::core::Ref<PoolingObject>> _spareNodes;
        const engine::assets::Template* _template;
        engine::core::Transform* _host;
        int _totalCount = 0;
        int _maxObjectsCount;
    };

    /// Prefix of the effects' resource paths.
    static constexpr const char* EFFECTS_PREFIX = "Prefabs/";

    /// The pool; made (an object "ObjectsPool" in `scene`, at the origin) when there is none.
    static ObjectsPool& Instance(engine::core::Scene& scene);
    /// The pool, or null; never makes one.
    static ObjectsPool* Current() { return _current.Get(); }

    /// One object at `position` in world space, or null for a kind with no cell.
    PoolingObject* CreateObject(ObjectType type, const glm::vec3& position);
    PoolingObject* CreateObject(ObjectType type, const glm::vec3& position,
                                engine::core::GameObject* owner);
    /// `count` objects in index order, or none (an empty optional) for a kind with no cell or
    /// without a usable template.
    std::optional<std::vector<PoolingObject*>> CreateObjects(ObjectType type, int count,
                                                             engine::core::GameObject* owner);
    /// As above, appending to `into` (a caller's reused list, so that a warm pool allocates
    /// nothing); false, with `into` as it was, where the other gives none.
    bool CreateObjects(ObjectType type, int count, engine::core::GameObject* owner,
                       std::vector<PoolingObject*>& into);
    void ReturnToPool(PoolingObject& object);
    /// Returns a whole list (references to pooled objects) to the cell of `type`, not of the
    /// elements.
    template <class List>
    void ReturnToPool(const List& list, ObjectType type) {
        if (PoolCell* cell = Cell(type)) {
            cell->ReturnToPool(list);
        } else {
            LogWrongType();
        }
    }
    void ReturnAllObjectsToPool();
    /// Makes the cell of `type` hold `count` copies (PoolCell::Reserve); nothing for a kind with
    /// no cell.
    void Reserve(ObjectType type, int count);
    /// Moves the effect's one instance to `position` and starts it over.
    void PlayEffect(const glm::vec3& position, EffectType effectType);
    /// Makes the effect's one instance now, so that its first play costs no more than the next.
    void PrepareEffect(EffectType effectType);

    /// The cell of `type`, or null.
    PoolCell* Cell(ObjectType type);

    /// Declares nothing settable: the pool is built by code.
    static void Reflect(engine::assets::TypeBuilder<ObjectsPool>& type);

private:
    static void LogWrongType();
    void Prepare();
    engine::render::ParticleSystem* LoadParticleSystem(EffectType effectType);

    std::map<ObjectType, PoolCell> _pools;
    std::map<EffectType, engine::core::Ref<engine::render::ParticleSystem>> _effects;

    static inline engine::core::Ref<ObjectsPool> _current;
};

}  // namespace FloeRunner
