/*
 * Turns a level's object tree into flat records of pickups, gates, icebergs and geysers that a
 * planner can use, and tracks which of them get used up. Read must run first, since it fills _seen
 * with the positions, extents and values that later calls reuse. Ahead then copies out the entries
 * still active and gives geysers a fresh clock, while NewHits compares the stored active flag with
 * the component's present one and updates it.
 */
#include "bot/TrackView.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include <glm/vec3.hpp>

#include "bot/FieldReader.h"
#include "engine/assets/EnumNames.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"
#include "game/crowd/AnimalsPoint.h"
#include "game/crowd/Multiplier.h"
#include "game/ice/Geyser.h"
#include "game/ice/Iceberg.h"

namespace floerunner::bot {

namespace {

using Kind = TrackObject::Kind;
using Status = FloeRunner::Geyser::GeyserStatus;

// Takes magnitudes first, so a mirrored axis counts by its size: a scale of (1, -3, 2) gives 3.
float Largest(const glm::vec3& v) {
    return std::max({std::abs(v.x), std::abs(v.y), std::abs(v.z)});
}

// A round trigger: the object's sphere collider at its world scale.
void TakeSphere(const engine::core::GameObject& object, TrackObject& seen) {
    const glm::vec3 position = object.GetTransform().Position();
    seen.x = position.x;
    seen.z = position.z;
    // Without a sphere collider, reach and depth keep their zero defaults and the entry is a point
    // at the object's position.
    if (const auto* sphere = object.GetComponent<engine::physics::SphereCollider>()) {
        const glm::vec3 scale = object.GetTransform().LossyScale();
        seen.x += sphere->Center().x * scale.x;
        seen.z += sphere->Center().z * scale.z;
        seen.reach = sphere->Radius() * Largest(scale);
        seen.depth = seen.reach;
    }
}

// The index of a name in the table is cast straight to the enumerator, so the table must list the
// names in enumerator order from zero. A name that is not found gives Disabled.
Status StatusNamed(const std::string& name) {
    const auto& names = engine::assets::EnumNames<Status>::names;
    const auto found = std::find(names.begin(), names.end(), name);
    return found == names.end() ? Status::Disabled
                                : static_cast<Status>(std::distance(names.begin(), found));
}

std::string_view KindName(Kind kind) {
    return kind == Kind::Iceberg ? "iceberg" : "geyser";
}

}  // namespace

void TrackView::Read(const engine::core::GameObject& level) {
    _seen.clear();
    // Without recursion: a level may nest deeply.
    std::vector<const engine::core::GameObject*> open{&level};
    while (!open.empty()) {
        const engine::core::GameObject& object = *open.back();
        open.pop_back();
        // Leaving before the children are pushed drops the whole subtree of an inactive object, so
        // things switched on after Read stay unknown until the next one.
        if (!object.ActiveInHierarchy()) {
            continue;
        }
        Look(object);
        for (const engine::core::Transform* child : object.GetTransform().Children()) {
            open.push_back(&child->GetGameObject());
        }
    }
    // Sets the baseline for NewHits; an entry already used up here is not reported as a hit.
    for (Seen& seen : _seen) {
        seen.active = Active(seen);
    }
}

void TrackView::Look(const engine::core::GameObject& object) {
    Seen seen;
    seen.object.name = object.Name();
    if (auto* spot = object.GetComponent<FloeRunner::AnimalsPoint>()) {
        seen.object.kind = Kind::Spot;
        seen.object.value = spot->AnimalsCount();
        seen.source = spot;
        TakeSphere(object, seen.object);
        _seen.push_back(seen);
    } else if (auto* gate = object.GetComponent<FloeRunner::Multiplier>()) {
        seen.object.kind = Kind::Gate;
        // The gain for a crowd of one serves as the factor: the planner multiplies it by the
        // crowd, so a value of 2 with 10 aboard adds 20, up to the maximum.
        seen.object.value = gate->GainFor(1);
        seen.source = gate;
        TakeSphere(object, seen.object);
        _seen.push_back(seen);
    } else if (auto* iceberg = object.GetComponent<FloeRunner::Iceberg>();
               iceberg && !FieldReader::Get<bool>(*iceberg, "_isBreakable")) {
        seen.object.kind = Kind::Iceberg;
        seen.object.alwaysHard = FieldReader::Get<bool>(*iceberg, "_isInvincible");
        seen.object.middle = FieldReader::Get<float>(*iceberg, "_criticalHitDistance");
        seen.source = iceberg;
        const engine::core::Transform& transform = object.GetTransform();
        const glm::vec3 position = transform.Position();
        const glm::vec3 scale = transform.LossyScale();
        seen.object.x = position.x;
        seen.object.z = position.z;
        if (const auto* box = object.GetComponent<engine::physics::BoxCollider>()) {
            seen.object.x += box->Center().x * scale.x;
            seen.object.z += box->Center().z * scale.z;
            // The size takes the scale's magnitude while the centre above keeps its sign: a width
            // of 4 at scale -2 reaches 4 to either side.
            seen.object.reach = 0.5f * box->Size().x * std::abs(scale.x);
            seen.object.depth = 0.5f * box->Size().z * std::abs(scale.z);
        }
        _seen.push_back(seen);
    } else if (auto* geyser = object.GetComponent<FloeRunner::Geyser>()) {
        seen.object.kind = Kind::Geyser;
        seen.source = geyser;
        TakeSphere(object, seen.object);
        // Replaces the reach taken from the sphere, whose radius ClockOf reads as the zone's
        // present size, with the full radius; only the centre from TakeSphere is kept.
        seen.object.reach = FieldReader::Get<float>(*geyser, "_hitZoneRadius") *
                            Largest(object.GetTransform().LossyScale());
        seen.object.depth = seen.object.reach;
        _seen.push_back(seen);
    }
}

bool TrackView::Active(const Seen& seen) {
    const engine::core::Component* source = seen.source.Get();
    return source && FieldReader::Get<bool>(*source, "_isActive");
}

GeyserClock TrackView::ClockOf(const engine::core::Component& geyser) {
    GeyserClock::Phase phase;
    phase.status = StatusNamed(FieldReader::Get<std::string>(geyser, "_status"));
    phase.progress = FieldReader::Get<float>(geyser, "_progress");
    phase.prepareTime = FieldReader::Get<float>(geyser, "_prepareTime");
    phase.emissionTime = FieldReader::Get<float>(geyser, "_emissionTime");
    phase.cooldownTime = FieldReader::Get<float>(geyser, "_cooldownTime");
    phase.canHit = FieldReader::Get<bool>(geyser, "_isActive");
    const engine::core::GameObject& object = geyser.GetGameObject();
    const float scale = Largest(object.GetTransform().LossyScale());
    phase.fullRadius = FieldReader::Get<float>(geyser, "_hitZoneRadius") * scale;
    const auto* sphere = object.GetComponent<engine::physics::SphereCollider>();
    // A missing or disabled collider counts as a zone of no size at this moment.
    phase.radiusNow = sphere && sphere->Enabled() ? sphere->Radius() * scale : 0.0f;
    return GeyserClock(phase);
}

std::vector<TrackObject> TrackView::Ahead(float shipZ, float behind) const {
    std::vector<TrackObject> ahead;
    for (const Seen& seen : _seen) {
        // Compares the trigger's far end: at z 10 with depth 2 it ends at 12, so with shipZ 13 and
        // behind 0.5 the object is dropped, being short of 12.5.
        if (seen.object.z + seen.object.depth < shipZ - behind || !Active(seen)) {
            continue;
        }
        ahead.push_back(seen.object);
        if (seen.object.kind == Kind::Geyser) {
            ahead.back().clock = ClockOf(*seen.source.Get());
        }
    }
    return ahead;
}

std::vector<std::string> TrackView::NewHits(float shipZ, float near) {
    std::vector<std::string> hits;
    for (Seen& seen : _seen) {
        const TrackObject& o = seen.object;
        // The distance is tested before the flag is refreshed, so an object outside the window
        // keeps its old flag.
        if (o.kind == Kind::Spot || o.kind == Kind::Gate || !seen.active ||
            std::abs(o.z - shipZ) > o.depth + near) {
            continue;
        }
        // Storing the new state makes a change from active to inactive count once; later calls
        // skip the entry.
        seen.active = Active(seen);
        if (!seen.active) {
            hits.push_back(std::string(KindName(o.kind)) + " \"" + o.name + "\"");
        }
    }
    return hits;
}

}  // namespace floerunner::bot
