/*
 * Takes one plate through contact, breaking and repair. Awake stores the plate's pose within its
 * row, the trigger callbacks act only while Reacts allows it, and each cause of breaking ends in
 * Break. Break hides the plate and, far enough from what struck it, takes pieces from the pool and
 * throws them. LevelRestart undoes this from the stored pose, so Awake has to run before the plate
 * is first moved. The list of pieces is shared between plates and holds those of one break at a
 * time.
 */
#include "game/ice/IceTriangle.h"

#include <array>
#include <vector>

#include <glm/geometric.hpp>

#include "engine/assets/TypeBuilder.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Rotation.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "game/crowd/ShipDeck.h"
#include "game/ice/IceMaster.h"
#include "game/ice/Iceberg.h"
#include "game/pool/ObjectsPool.h"

namespace FloeRunner {

namespace {

const glm::vec3 kUp(0.0f, 1.0f, 0.0f);
// The ship's first touch breaks a plate with this chance.
constexpr float kFirstContactBreakChance = 0.1f;
// A plate breaking nearer than this to the ship throws no pieces.
constexpr float kNoPiecesDistance = 1.0f;
constexpr float kPieceForceFactor = 10.0f;

struct Piece {
    glm::vec3 point;  // in the plate's own coordinates
    bool turned;      // half a turn about +Y in the plate's axes
};
constexpr std::array<Piece, IceTriangle::PIECES_COUNT> kPieces{{{{0.0f, 0.0f, 0.75f}, false},
                                                                {{-0.5f, 0.0f, 0.25f}, false},
                                                                {{0.5f, 0.0f, 0.25f}, false},
                                                                {{0.0f, 0.0f, 0.5f}, true}}};

// Reused by every plate, and made with the program rather than at the first break, so that a
// warm pool hands pieces out without allocating.
std::vector<PoolingObject*> s_pieces = [] {
    std::vector<PoolingObject*> list;
    list.reserve(kPieces.size());
    return list;
}();

}  // namespace

void IceTriangle::Reflect(engine::assets::TypeBuilder<IceTriangle>& type) {
    type.Base<RestartableObject>();
    type.State("_isActive", &IceTriangle::_isActive)
        .State("_contactTime", &IceTriangle::_contactTime)
        .State("_savedRotation", &IceTriangle::_savedRotation)
        .State("_savedLocalPosition", &IceTriangle::_savedLocalPosition);
}

void IceTriangle::Awake() {
    if (_awoken) {
        return;
    }
    RestartableObject::Awake();
    _collider = GetGameObject().GetComponent<engine::physics::BoxCollider>();
    if (_collider) {
        _collider->SetTrigger(true);
    }
    _isActive = true;
    // Kept relative to the row, so that a row turned the other way on its next use gets its
    // plates back turned with it.
    _savedRotation = GetTransform().LocalRotation();
    _savedLocalPosition = GetTransform().LocalPosition();
}

bool IceTriangle::Reacts() const {
    return _isActive && !_isPaused && IceMaster::HandleIceCollisions();
}

void IceTriangle::OnTriggerEnter(engine::physics::Collider& col) {
    if (!Reacts()) {
        return;
    }
    const engine::core::GameObject& other = col.GetGameObject();
    if (other.CompareTag(ShipDeck::PLAYER_TAG)) {
        if (engine::core::Random::Value() < kFirstContactBreakChance) {
            Break(col.GetTransform().Position());
        }
    } else if (other.CompareTag(Iceberg::TAG)) {
        Break(col.GetTransform().Position());
    }
}

void IceTriangle::OnTriggerStay(engine::physics::Collider& col) {
    if (!Reacts() || !_collider || !col.GetGameObject().CompareTag(ShipDeck::PLAYER_TAG)) {
        return;
    }
    const glm::vec3 ship = col.GetGameObject().GetTransform().Position();
    engine::core::Transform& transform = GetTransform();
    const glm::vec3 v = transform.InverseTransformPoint(_collider->ClosestPointOnBounds(ship));
    const float d = glm::length(v);
    // Leaving here keeps d above 0.2, so that v / d below cannot divide by zero.
    if (d <= CRITICAL_DISTANCE) {
        Break(ship);
        return;
    }
    const float dt = engine::core::Time::FixedDeltaTime();
    const glm::vec3 n = v / d;
    // At d = 0.5 and a step of 0.02 s this is 1.8 degrees, at d = 0.25 half that.
    const float degrees = d / NORMAL_DISTANCE * ROTATION_SPEED * dt;
    // For a contact on the plate's +Z side the axis is cross(+Y, +Z) = +X, and a positive turn
    // about it lowers that side. Multiplying on the right applies the turn in the plate's own
    // axes.
    transform.SetRotation(transform.Rotation() *
                          engine::math::AngleAxis(degrees, glm::cross(kUp, n)));
    const float r = engine::core::Random::Value();
    transform.SetPosition(transform.Position() - v * dt * (1.0f + r));
    // Only LevelRestart sets this back to zero, so separate contacts add up: two of 0.15 s count
    // as 0.3 s.
    _contactTime += dt;
    if (_contactTime >= BREAK_TIME) {
        Break(ship);
    }
}

void IceTriangle::Break(const glm::vec3& shipPosition) {
    GetGameObject().SetActive(false);
    engine::core::Transform& transform = GetTransform();
    const glm::vec3 position = transform.Position();
    // After an iceberg's touch shipPosition holds the iceberg's position, so the distance is then
    // measured from there.
    if (glm::distance(position, shipPosition) <= kNoPiecesDistance) {
        return;
    }
    _isActive = false;
    std::vector<PoolingObject*>& pieces = s_pieces;
    // The loop below pairs each entry with kPieces by index, so the list must hold this break's
    // pieces and none left from the one before.
    pieces.clear();
    ObjectsPool& pool = ObjectsPool::Instance(GetGameObject().GetScene());
    if (!pool.CreateObjects(ObjectType::SmallIceTriangle, static_cast<int>(kPieces.size()), nullptr,
                            pieces)) {
        return;
    }
    // Reflecting about the up axis flips only the height: an offset of (1, -0.5, 2) becomes (1,
    // 0.5, 2), giving a force of (10, 5, 20). A plate below the ship so throws its pieces up and
    // away, harder the farther off it is.
    const glm::vec3 force = glm::reflect(position - shipPosition, kUp) * kPieceForceFactor;
    const glm::quat rotation = transform.Rotation();
    const glm::quat halfTurn = engine::math::AngleAxis(180.0f, kUp);
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        engine::core::Transform& piece = pieces[i]->GetTransform();
        // Hiding the plate did not move it, so its transform still gives the pushed and tipped
        // pose that the pieces start from.
        piece.SetPosition(transform.TransformPoint(kPieces[i].point));
        piece.SetRotation(kPieces[i].turned ? rotation * halfTurn : rotation);
        if (auto* body = pieces[i]->GetGameObject().GetComponent<engine::physics::Rigidbody>()) {
            body->AddForce(force, engine::physics::ForceMode::Force);
        }
    }
}

void IceTriangle::LevelRestart() {
    RestartableObject::LevelRestart();
    engine::core::Transform& transform = GetTransform();
    // The pose and the contact time are restored before the plate is shown, so that it does not
    // become active while still at its pushed place.
    transform.SetLocalRotation(_savedRotation);
    transform.SetLocalPosition(_savedLocalPosition);
    _isActive = true;
    _contactTime = 0.0f;
    GetGameObject().SetActive(true);
}

}  // namespace FloeRunner
