#include "game/flow/GameSettings.h"

#include "engine/assets/StructFields.h"

namespace FloeRunner {

int GameSettings::StarsFor(float pc) const {
    static const GameSettings defaults;
    auto requirement = [this](std::size_t i) {
        return i < _starsRequirement.size() ? _starsRequirement[i] : defaults._starsRequirement[i];
    };
    if (pc < requirement(0)) {
        return 0;
    }
    return pc >= requirement(2) ? 3 : (pc >= requirement(1) ? 2 : 1);
}

void GameSettings::Reflect(engine::assets::StructFields<GameSettings>& fields) {
    fields.Field("_maxLives", &GameSettings::_maxLives)
        .Field("_maxAnimalsOnShip", &GameSettings::_maxAnimalsOnShip)
        .Field("_penguinRadius", &GameSettings::_penguinRadius)
        .Field("_penguinHeight", &GameSettings::_penguinHeight)
        .Field("_animalsPositionDispersion", &GameSettings::_animalsPositionDispersion)
        .Field("_soundEffectsVolume", &GameSettings::_soundEffectsVolume)
        .Field("_backgroundMusicVolume", &GameSettings::_backgroundMusicVolume)
        .Field("_starsRequirement", &GameSettings::_starsRequirement)
        .Field("_hardIcebergAnimalsDrop", &GameSettings::_hardIcebergAnimalsDrop)
        .Field("_icebergAnimalsDrop", &GameSettings::_icebergAnimalsDrop)
        .Field("_geyserAnimalsDrop", &GameSettings::_geyserAnimalsDrop);
}

}  // namespace FloeRunner
