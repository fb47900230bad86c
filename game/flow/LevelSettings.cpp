/*
 * Gives the end point of a level's track and passes the level to the current game manager at
 * start.
 */
#include "game/flow/LevelSettings.h"

#include "engine/assets/TypeBuilder.h"
#include "game/flow/GameManager.h"

namespace FloeRunner {

glm::vec3 LevelSettings::FinalPlatformPosition() const {
    if (engine::core::GameObject* platform = _finalPlatform.Get()) {
        return platform->GetTransform().Position();
    }
    // Measured from the world origin, not from this object: the default _length gives (0, 0, 250).
    return glm::vec3(0.0f, 0.0f, _length);
}

void LevelSettings::Reflect(engine::assets::TypeBuilder<LevelSettings>& type) {
    type.Field("_length", &LevelSettings::_length)
        .Field("_finalPlatform", &LevelSettings::_finalPlatform);
}

void LevelSettings::Start() {
    if (GameManager* manager = GameManager::Current()) {
        manager->LevelChanged(this);
    }
}

}  // namespace FloeRunner
