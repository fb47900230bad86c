/*
 * Stocks inactive packs ahead of time and hands them out one by one. KeepReady fills the list up
 * to a count; Take removes the last entry and wakes it, so the stock shrinks until KeepReady runs
 * again.
 */
#include "game/crowd/SpareCrowds.h"

#include "engine/assets/TypeBuilder.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "game/crowd/AnimalsPack.h"

namespace FloeRunner {

void SpareCrowds::KeepReady(engine::core::Scene& scene, int count) {
    SpareCrowds* spares = Instance(scene);
    if (!spares) {
        spares = &scene.CreateGameObject("Spare crowds").AddComponent<SpareCrowds>();
    }
    // Empty references would still add to Count, and the loop below would then make too few packs.
    std::erase_if(spares->_packs, [](const engine::core::Ref<AnimalsPack>& p) { return !p; });
    while (spares->Count() < count) {
        AnimalsPack& pack = AnimalsPack::MakeSpare(scene);
        pack.GetTransform().SetParent(&spares->GetTransform());
        pack.GetGameObject().SetActive(false);
        spares->_packs.emplace_back(&pack);
    }
}

AnimalsPack* SpareCrowds::Take(engine::core::Scene& scene) {
    SpareCrowds* spares = Instance(scene);
    while (spares && !spares->_packs.empty()) {
        AnimalsPack* pack = spares->_packs.back().Get();
        spares->_packs.pop_back();
        // A pack that is gone or about to be destroyed is dropped, and the loop tries the next
        // one.
        if (pack && !pack->IsDestroyPending()) {
            pack->GetTransform().SetParent(nullptr);
            pack->GetGameObject().SetActive(true);
            return pack;
        }
    }
    return nullptr;
}

void SpareCrowds::Reflect(engine::assets::TypeBuilder<SpareCrowds>& type) {
    type.State("_packs", &SpareCrowds::_packs);
}

}  // namespace FloeRunner
