#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/assets/Reflect.h"
#include "engine/core/Ref.h"
#include "game/flow/RestartableObject.h"

namespace engine::physics {
class BoxCollider;
class Collider;
}  // namespace engine::physics

namespace FloeRunner {

/// One breakable plate of an ice row. The ship's first touch breaks it by chance; while the ship
/// stays in contact the plate is pushed away and tipped, its side toward the ship dipping, until
/// the ship's centre comes close to its pivot or the contact has lasted BREAK_TIME. Anything
/// tagged as an iceberg breaks it at once. A plate that breaks away from the ship throws four
/// pooled pieces; one right by the ship only vanishes. A level restart, or the reuse of its row,
/// makes it whole again where it was in its row.
class IceTriangle : public RestartableObject {
public:
    /// A contact reaching nearer than this to the pivot (in plate units) breaks the plate.
    static constexpr float CRITICAL_DISTANCE = 0.2f;
    /// The reach at which the plate tips at ROTATION_SPEED; the rate grows with the reach.
    static constexpr float NORMAL_DISTANCE = 0.5f;
    /// Degrees per second of tipping at NORMAL_DISTANCE.
    static constexpr float ROTATION_SPEED = 90.0f;
    /// Seconds of continued contact after which the plate breaks.
    static constexpr float BREAK_TIME = 0.3f;
    /// Pooled pieces a broken plate throws.
    static constexpr int PIECES_COUNT = 4;

    /// Declares the run-time state.
    static void Reflect(engine::assets::TypeBuilder<IceTriangle>& type);

protected:
    /// Once: joins the hub, makes its box a trigger and remembers its place in the row.
    void Awake() override;
    /// The ship (by chance) or an iceberg breaks the plate.
    void OnTriggerEnter(engine::physics::Collider& col) override;
    /// The ship pushes and tips the plate, and breaks it when near or after a while.
    void OnTriggerStay(engine::physics::Collider& col) override;
    /// Whole, in place and shown again.
    void LevelRestart() override;

private:
    /// Hides the plate; away from the ship it also throws four pieces.
    void Break(const glm::vec3& shipPosition);
    /// Contacts count only while the plate is whole, the game runs and a run is on.
    bool Reacts() const;

    engine::core::Ref<engine::physics::BoxCollider> _collider;
    bool _isActive = false;
    float _contactTime = 0.0f;
    glm::quat _savedRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 _savedLocalPosition{0.0f};
};

}  // namespace FloeRunner
