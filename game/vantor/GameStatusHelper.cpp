/*
 * Calls Saves::Save at the moments when the app may be about to stop, so that values held in
 * memory reach the store.
 */
#include "game/vantor/GameStatusHelper.h"

#include <string>

#include "engine/assets/TypeBuilder.h"
#include "engine/core/Scene.h"
#include "game/vantor/Saves.h"

namespace Vantor::Saves {

namespace {
// Stays true even after the helper is destroyed; until ResetCreated, Create makes no second one.
bool created = false;
}

bool GameStatusHelper::Created() {
    return created;
}

void GameStatusHelper::Create(engine::core::Scene& scene) {
    if (created) {
        return;
    }
    engine::core::GameObject& object = scene.CreateGameObject(std::string(OBJECT_NAME));
    object.AddComponent<GameStatusHelper>();
    scene.DontDestroyOnLoad(object);
    created = true;
}

void GameStatusHelper::ResetCreated() {
    created = false;
}

void GameStatusHelper::OnApplicationQuit() {
    Saves::Save();
}

void GameStatusHelper::OnApplicationPause(bool paused) {
    // Coming back from a pause needs no save, just as regaining the focus does not.
    if (paused) {
        Saves::Save();
    }
}

void GameStatusHelper::OnApplicationFocus(bool focused) {
    if (!focused) {
        Saves::Save();
    }
}

void GameStatusHelper::OnDestroy() {
    Saves::Save();
}

}  // namespace Vantor::Saves
