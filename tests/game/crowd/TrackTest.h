#pragma once

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "game/crowd/AnimalsPack.h"
#include "tests/game/ship/PlayerTest.h"

namespace FloeRunner::testing {

/// The real ship on a long track, with the shipped templates, and objects placed on its track:
/// whatever the ship meets, it meets through the frame loop and physics.
class TrackTest : public PlayerTest {
protected:
    using PlayerTest::PlayerTest;

    /// A copy of `json` (one object, usually a nested shipped template) in the scene.
    engine::core::GameObject& Place(const std::string& json) {
        const std::string path = "Test/Placed" + std::to_string(_placed++);
        overlay.Write(path + ".json", json);
        engine::core::GameObject& object = Instantiate(path.c_str());
        Frame();  // it starts
        return object;
    }
    /// An untagged trigger box the size of the ship, at `at`.
    engine::core::GameObject& Stranger(const glm::vec3& at) {
        engine::core::GameObject& box = scene.CreateGameObject("Stranger");
        auto& collider = box.AddComponent<engine::physics::BoxCollider>();
        collider.SetTrigger(true);
        collider.SetSize(glm::vec3(1.0f, 0.6f, 2.4f));
        box.GetTransform().SetPosition(at);
        return box;
    }
    /// Frames until `done` holds, at most `limit`; the number run.
    template <class F>
    int FramesUntil(F done, int limit = 600) {
        int frames = 0;
        while (!done() && frames < limit) {
            Frame();
            ++frames;
        }
        return frames;
    }
    /// The crowd on the deck's count; -1 without one.
    int DeckCount() const {
        const AnimalsPack* pack = player->ShippingAnimalsPack();
        return pack ? pack->Count() : -1;
    }
    /// Every crowd in the scene.
    std::vector<AnimalsPack*> Packs() const { return scene.FindObjectsOfType<AnimalsPack>(); }
    /// Ends the run as failed and restarts the level.
    void RestartLevel() {
        manager->EndGame(false);
        manager->Restart();
        Frame();
    }

private:
    int _placed = 0;
};

}  // namespace FloeRunner::testing
