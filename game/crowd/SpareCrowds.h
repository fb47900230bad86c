#pragma once

#include <vector>

#include "engine/assets/Reflect.h"
#include "engine/core/Ref.h"
#include "game/flow/Singleton.h"

namespace engine::core {
class Scene;
}

namespace FloeRunner {

class AnimalsPack;

/// Crowds made before a run, so that the crowd a hit throws off and the one that lands at the
/// finish are not made while the ship sails: the object "Spare crowds" keeps packs that are
/// awake but inactive, each with room for the most penguins a crowd can hold. A pack taken from
/// it is a new pack in every way the game can tell.
class SpareCrowds : public Singleton<SpareCrowds> {
public:
    /// Makes spares in `scene` until it has `count` of them.
    static void KeepReady(engine::core::Scene& scene, int count);
    /// A spare, active and at the top level, or null when none is left.
    static AnimalsPack* Take(engine::core::Scene& scene);

    int Count() const { return static_cast<int>(_packs.size()); }

    static void Reflect(engine::assets::TypeBuilder<SpareCrowds>& type);

private:
    std::vector<engine::core::Ref<AnimalsPack>> _packs;
};

}  // namespace FloeRunner
