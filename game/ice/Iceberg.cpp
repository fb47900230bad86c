#include "game/ice/Iceberg.h"

#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/assets/TypeBuilder.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Rotation.h"
#include "engine/physics/Collider.h"
#include "game/crowd/ShipDeck.h"
#include "game/flow/GameSound.h"
#include "game/pool/ObjectsPool.h"
#include "game/ship/PlayerController.h"

namespace FloeRunner {

namespace {

const glm::vec3 kUp(0.0f, 1.0f, 0.0f);

// One piece of a break layout: where it lies as a share of the iceberg's scale, and its turn
// about +Y in degrees. Pieces 1 and 2 are the small, raised ones.
struct PieceSpot {
    glm::vec3 point;
    float turn;
};
using Layout = PieceSpot[Iceberg::kPieces];

// Middle: the small pieces in front (+Z), the big ones behind.
constexpr Layout kMiddle = {{{0.2f, 0.1f, 0.2f}, 0.0f},
                            {{-0.2f, 0.1f, 0.2f}, 90.0f},
                            {{0.2f, 0.0f, -0.2f}, -90.0f},
                            {{-0.2f, 0.0f, -0.2f}, -180.0f}};
// A side: the small pieces on the side the ship struck, the big ones on the far side.
constexpr Layout kRight = {{{0.2f, 0.1f, 0.2f}, 180.0f},
                           {{0.2f, 0.1f, -0.2f}, 90.0f},
                           {{-0.2f, 0.0f, -0.2f}, 0.0f},
                           {{-0.2f, 0.0f, 0.2f}, -90.0f}};
constexpr Layout kLeft = {{{-0.2f, 0.1f, 0.2f}, 0.0f},
                          {{-0.2f, 0.1f, -0.2f}, -90.0f},
                          {{0.2f, 0.0f, -0.2f}, 180.0f},
                          {{0.2f, 0.0f, 0.2f}, 90.0f}};

}  // namespace

void Iceberg::Reflect(engine::assets::TypeBuilder<Iceberg>& type) {
    type.Base<RestartableObject>()
        .Field("_model", &Iceberg::_model)
        .Field("_criticalHitDistance", &Iceberg::_criticalHitDistance)
        .Field("_isInvincible", &Iceberg::_isInvincible)
        .Field("_isBreakable", &Iceberg::_isBreakable);
    type.State("_isActive", &Iceberg::_isActive).State("_collider", &Iceberg::_collider);
}

void Iceberg::Start() {
    _started = true;
    _collider = GetGameObject().GetComponent<engine::physics::Collider>();
    if (_collider) {
        _collider->SetTrigger(true);
    }
    _isActive = true;
    // The pieces are made now, so that a burst makes none.
    ObjectsPool& pool = ObjectsPool::Instance(GetScene());
    for (const ObjectType kind : {ObjectType::SmallIcebergPart, ObjectType::BigIcebergPart}) {
        int count = 0;
        for (int i = 0; i < kPieces; ++i) {
            count += PieceKind(i) == kind ? 1 : 0;
        }
        pool.Reserve(kind, count);
    }
    pool.PrepareEffect(EffectType::BigSplash);  // the pieces splash as they sink
    if (_isBreakable) {
        pool.PrepareEffect(EffectType::MultiplierEffect);
    }
}

ObjectType Iceberg::PieceKind(int i) const {
    return i < 2 || _isBreakable ? ObjectType::SmallIcebergPart : ObjectType::BigIcebergPart;
}

void Iceberg::OnTriggerEnter(engine::physics::Collider& col) {
    if (!_isActive || !col.GetGameObject().CompareTag(ShipDeck::PLAYER_TAG)) {
        return;
    }
    PlayerController* player = PlayerController::OfCurrentManager();
    const glm::vec3 position = GetTransform().Position();
    if (_isInvincible) {
        GameSound::Play(AudioEffectType::ShipHit);
        _isActive = false;
        if (_collider) {
            _collider->SetEnabled(false);
        }
        if (player) {
            player->HitByIceberg(position, true);
        }
        return;
    }
    GameSound::Play(AudioEffectType::IcebergCrushedAndFall);
    _isActive = false;
    if (_collider) {
        _collider->SetEnabled(false);
    }
    if (_model) {
        _model->SetActive(false);
    }
    // Without a ship to read, the contact counts as one in the middle.
    const glm::vec3 shipPosition = player ? player->GetTransform().Position() : position;
    const float x = GetTransform().InverseTransformPoint(shipPosition).x;
    const bool middle = std::abs(x) <= _criticalHitDistance;
    if (!_isBreakable && player) {
        player->HitByIceberg(position, middle);
    }
    Burst(shipPosition, x, middle);
    if (_isBreakable) {
        if (ObjectsPool* pool = ObjectsPool::Current()) {
            pool->PlayEffect(position, EffectType::MultiplierEffect);
        }
    }
}

void Iceberg::Burst(const glm::vec3& shipPosition, float x, bool middle) {
    const Layout& layout = middle ? kMiddle : (x > 0.0f ? kRight : kLeft);
    engine::core::Transform& transform = GetTransform();
    const glm::vec3 scale = transform.LocalScale();
    // Facing the ship, height difference included; a ship right on the centre gives no
    // direction, and the pieces keep the world's axes.
    const glm::quat toShip = engine::math::LookRotation(shipPosition - transform.Position(), kUp);
    ObjectsPool& pool = ObjectsPool::Instance(GetScene());
    for (int i = 0; i < kPieces; ++i) {
        const PieceSpot& spot = layout[i];
        const ObjectType kind = PieceKind(i);
        // The point holds the scale, and the transform scales it once more: a wide iceberg
        // throws its pieces wider still.
        const glm::vec3 at = transform.TransformPoint(spot.point * scale);
        PoolingObject* piece = pool.CreateObject(kind, at, nullptr);
        if (!piece) {
            continue;
        }
        engine::core::Transform& pieceTransform = piece->GetTransform();
        pieceTransform.SetRotation(toShip * engine::math::AngleAxis(spot.turn, kUp));
        pieceTransform.SetLocalScale(scale);
    }
}

void Iceberg::LevelRestart() {
    RestartableObject::LevelRestart();
    _isActive = true;
    if (_collider) {
        _collider->SetEnabled(true);
    }
    if (_model) {
        _model->SetActive(true);
    }
}

}  // namespace FloeRunner
