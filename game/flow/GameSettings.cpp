#include "game/flow/GameSettings.h"

#include <limits>

#include "engine/assets/StructFields.h"
#include "game/flow/GameConstants.h"
#include "game/flow/TuningCheck.h"

namespace FloeRunner {

namespace {
// What a requirement missing from the settings falls back to; made with the program rather than
// at the first count.
const GameSettings kDefaults;
}  // namespace

int GameSettings::StarsFor(float pc) const {
    auto requirement = [this](std::size_t i) {
        return i < _starsRequirement.size() ? _starsRequirement[i] : kDefaults._starsRequirement[i];
    };
    if (pc < requirement(0)) {
        return 0;
    }
    return pc >= requirement(2) ? 3 : (pc >= requirement(1) ? 2 : 1);
}

void GameSettings::CheckValues() {
    const TuningCheck check("GameSettings");
    // Below one life the ship never sinks, and the lives count down past the smallest number.
    check.Clamp("_maxLives", _maxLives, 1, std::numeric_limits<std::int32_t>::max());
    // The pool holds no more penguins; a deck for none or fewer is never won, or always is.
    check.Clamp("_maxAnimalsOnShip", _maxAnimalsOnShip, 1, GameConstants::MAX_POOLED_PENGUINS);
    check.Bound("_penguinRadius", _penguinRadius);
    check.Bound("_penguinHeight", _penguinHeight);
    check.Bound("_animalsPositionDispersion", _animalsPositionDispersion);
    check.Clamp("_soundEffectsVolume", _soundEffectsVolume, 0.0f, 1.0f);
    check.Clamp("_backgroundMusicVolume", _backgroundMusicVolume, 0.0f, 1.0f);
    // Shares of the crowd on the deck: more than all of it counts past any whole number.
    check.Clamp("_hardIcebergAnimalsDrop", _hardIcebergAnimalsDrop, 0.0f, 1.0f);
    check.Clamp("_icebergAnimalsDrop", _icebergAnimalsDrop, 0.0f, 1.0f);
    check.Clamp("_geyserAnimalsDrop", _geyserAnimalsDrop, 0.0f, 1.0f);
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
