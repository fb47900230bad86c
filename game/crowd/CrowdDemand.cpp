/*
 * Works out from a level's object tree how many crowds and penguins a run may ask for. Both public
 * methods walk the tree recursively: CrowdsForLevel adds up what the restartable components
 * report, while ForLevel gathers spots and gates, sorts them along z and plays through a run that
 * takes each of them.
 */
#include "game/crowd/CrowdDemand.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/crowd/AnimalsPoint.h"
#include "game/crowd/Multiplier.h"
#include "game/flow/RestartableObject.h"

namespace FloeRunner {

namespace {

// A spot or a gate, at its distance along the track.
struct Mark {
    float distance;
    const AnimalsPoint* spot;  // null for a gate
    const Multiplier* gate;
};

// An object carrying both components gives two marks at the same distance, the spot before the
// gate.
void Collect(const engine::core::GameObject& object, std::vector<Mark>& into) {
    const float distance = object.GetTransform().Position().z;
    if (const auto* spot = object.GetComponent<AnimalsPoint>()) {
        into.push_back({distance, spot, nullptr});
    }
    if (const auto* gate = object.GetComponent<Multiplier>()) {
        into.push_back({distance, nullptr, gate});
    }
    for (const engine::core::Transform* child : object.GetTransform().Children()) {
        Collect(child->GetGameObject(), into);
    }
}

int CrowdsThrown(const engine::core::GameObject& object) {
    int crowds = 0;
    for (const auto& component : object.Components()) {
        if (const auto* restartable = dynamic_cast<const RestartableObject*>(component.get())) {
            crowds += restartable->CrowdsThrownPerRun();
        }
    }
    for (const engine::core::Transform* child : object.GetTransform().Children()) {
        crowds += CrowdsThrown(child->GetGameObject());
    }
    return crowds;
}

}  // namespace

int CrowdDemand::CrowdsForLevel(const engine::core::GameObject& level) {
    // The extra one means that a level whose components throw nothing still yields 1.
    return CrowdsThrown(level) + 1;
}

int CrowdDemand::ForLevel(const engine::core::GameObject& level, int maxOnShip) {
    std::vector<Mark> marks;
    Collect(level, marks);
    // Order matters because a gate's gain depends on the count reached before it; marks at equal
    // distance stay in tree order.
    std::stable_sort(marks.begin(), marks.end(),
                     [](const Mark& a, const Mark& b) { return a.distance < b.distance; });

    // Wide enough that no level's numbers overflow on the way; the caller caps the result.
    const std::int64_t most = std::max(maxOnShip, 0);
    std::int64_t onSpots = 0;
    std::int64_t ship = 0;
    std::int64_t peak = 0;
    for (const Mark& mark : marks) {
        if (mark.spot) {
            const std::int64_t count = std::max(mark.spot->AnimalsCount(), 0);
            onSpots = std::min<std::int64_t>(onSpots + count, INT32_MAX);
            ship = std::min(most, ship + count);
        } else {
            // The cast cannot overflow, since ship never exceeds most, which came from an int. A
            // negative gain counts as 0, so ship never shrinks.
            const int gain = mark.gate->GainFor(static_cast<int>(ship));
            ship = std::min(most, ship + std::max(gain, 0));
        }
        peak = std::max(peak, ship);
    }
    // With a maximum of 50, spots of 10 and 20 and then a gate gaining 30, ship goes 10, 30, 50
    // (cut from 60), and the result is 30 + 2 x 50 = 130.
    return static_cast<int>(std::min<std::int64_t>(onSpots + 2 * peak, INT32_MAX));
}

}  // namespace FloeRunner
