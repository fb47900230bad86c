#pragma once

#include "engine/assets/Reflect.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/flow/RestartableObject.h"
#include "game/pool/ObjectType.h"

namespace engine::core {
class Transform;
}

namespace FloeRunner {

/// What the pool hands out: knows its kind, its holder, whether it waits in the pool, and an
/// optional lifetime after which it returns itself. Follows the pause flag and the restarts
/// while idle too; on a restart it goes back to the pool if nobody holds it. Handed out again,
/// it carries nothing of its last use: ClearData also stops the routines and cancels the tweens
/// of its whole object tree.
class PoolingObject : public RestartableObject {
public:
    /// What keeps pooled objects that it asked for (a crowd keeps its penguins): a component of
    /// their owner, told when the pool recycles one of them for someone else, so that it stops
    /// counting and placing it. The pool lies below its holders and reaches them only so.
    class Holder {
    public:
        virtual ~Holder() = default;
        /// The pool has handed `object`, owned by this holder until now, to a new owner.
        virtual void LoseToPool(PoolingObject& object) = 0;
    };

    ObjectType Type() const { return _type; }
    bool WaitInPool() const { return _waitInPool; }
    bool IsDestroyed() const { return _isDestroyed; }
    /// The holder that asked for the object; absent once it is destroyed.
    engine::core::GameObject* Owner() const { return _owner.Get(); }
    /// Hands a handed-out object to another holder, without the pool (a crowd that takes over
    /// another's penguins), so that the pool tells the right one when it recycles the object.
    void SetOwner(engine::core::GameObject* owner) { _owner = owner; }
    /// Seconds of lifetime left.
    float Timer() const { return _timer; }

    /// Hands the object out (a new copy or an idle one): not waiting, owned by `owner`, a full
    /// lifetime, the game's pause flag, and its scene object active.
    virtual void Activate(engine::core::GameObject* owner);
    /// The pool's recycling of a handed-out object: ClearData, then the new owner, not waiting.
    /// The lifetime and the pause flag stay as they were.
    void Reactivate(engine::core::GameObject* newOwner);
    /// Parks the object: ClearData, waiting, under `host`, deactivated. Nothing when it waits
    /// already.
    void DisableByPool(engine::core::Transform& host);
    /// Forgets the last use: no routine or tween of the object's tree running, the body at rest
    /// (when `_clearRigidbodyOnDisable`), no owner, no parent (keeping the world placement).
    /// Nothing once destroyed.
    virtual void ClearData();

    /// Declares `_type`, `_lifetime`, `_destroyByTimer`, `_clearRigidbodyOnDisable`, and the
    /// run-time state `WaitInPool`, `IsDestroyed`, `_owner`, `_timer`.
    static void Reflect(engine::assets::TypeBuilder<PoolingObject>& type);

protected:
    /// Counts the lifetime down and returns the object when it runs out or the object has
    /// fallen below the world; nothing while paused or with `_destroyByTimer` off.
    void Update() override;
    /// The game's pause flag; back to the pool when nobody holds the object.
    void LevelRestart() override;
    /// Leaves the hub and marks the object destroyed.
    void OnDestroy() override;

    ObjectType _type = ObjectType::SmallIceTriangle;
    float _lifetime = 5.0f;
    bool _destroyByTimer = true;
    bool _clearRigidbodyOnDisable = false;
    bool _waitInPool = false;
    bool _isDestroyed = false;
    engine::core::Ref<engine::core::GameObject> _owner;
    float _timer = 0.0f;

private:
    /// Stops what the last use left running on the object and its descendants.
    void StopRunningWork();
};

}  // namespace FloeRunner
