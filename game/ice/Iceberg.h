#pragma once

#include <string_view>

#include <glm/vec3.hpp>

#include "engine/assets/Reflect.h"
#include "engine/core/Ref.h"
#include "game/flow/RestartableObject.h"
#include "game/pool/ObjectType.h"

namespace engine::core {
class GameObject;
}  // namespace engine::core
namespace engine::physics {
class Collider;
}  // namespace engine::physics

namespace FloeRunner {

/// An iceberg standing on the track. The ship's first touch in a run bursts it into four pooled
/// pieces turned toward the ship and hits the ship, hard in the middle and soft on a side. An
/// invincible one stays whole and always hits hard; a breakable one bursts into small pieces
/// with a sparkle and leaves the ship alone. A level restart stands it up again.
class Iceberg : public RestartableObject {
public:
    /// It hits the ship at most once a run.
    int CrowdsThrownPerRun() const override { return 1; }
    /// Pieces a burst throws.
    static constexpr int kPieces = 4;

    /// The tag that iceberg objects carry; ice plates break on touching it.
    static constexpr std::string_view TAG = "Iceberg";

    /// Declares `_model`, `_criticalHitDistance`, `_isInvincible`, `_isBreakable`, and the
    /// run-time state.
    static void Reflect(engine::assets::TypeBuilder<Iceberg>& type);

protected:
    /// Takes its own collider as a trigger and stands ready.
    void Start() override;
    /// The ship strikes the iceberg, once per run.
    void OnTriggerEnter(engine::physics::Collider& col) override;
    /// Standing again: ready, the collider on and the model shown.
    void LevelRestart() override;

private:
    /// Throws the four pieces around the centre, turned toward the ship at `shipPosition`, in
    /// the layout of the side the ship passed (`x` in the iceberg's own axes).
    void Burst(const glm::vec3& shipPosition, float x, bool middle);
    /// The pool kind of piece `i` of a burst: two small ones, then two big ones (small ones
    /// again for a breakable iceberg).
    ObjectType PieceKind(int i) const;

    engine::core::Ref<engine::core::GameObject> _model;
    float _criticalHitDistance = 0.5f;
    bool _isInvincible = false;
    bool _isBreakable = false;
    bool _isActive = false;
    engine::core::Ref<engine::physics::Collider> _collider;
};

}  // namespace FloeRunner
