#pragma once

#include "engine/assets/Reflect.h"
#include "engine/core/Ref.h"
#include "game/pool/PoolingObject.h"

namespace engine::physics {
class Rigidbody;
}

namespace FloeRunner {

/// A fragment of a broken iceberg: pushed down every frame, it splashes once per activation
/// when it sinks below the water.
class IcebergPart : public PoolingObject {
public:
    /// The base activation, then the fragment's body and a splash to come.
    void Activate(engine::core::GameObject* owner) override;
    /// The base clearing, then the scale the throwing iceberg gave it undone.
    void ClearData() override;

    /// Declares the pooled object's fields and the run-time state `_isSplashed`.
    static void Reflect(engine::assets::TypeBuilder<IcebergPart>& type);

protected:
    /// The pooled object's tick, then a downward impulse of 1 and the splash once below the
    /// water. A fragment that the tick returned to the pool does nothing more.
    void Update() override;

private:
    engine::core::Ref<engine::physics::Rigidbody> _rigidBody;
    bool _isSplashed = false;
};

}  // namespace FloeRunner
