/*
 * Turns a sound effect's value into text; a value of 42, past the names, gives "42".
 */
#include "game/flow/AudioEffectType.h"

std::string AudioEffectTypeName(AudioEffectType type) {
    const auto i = static_cast<std::size_t>(type);
    const auto& names = engine::assets::EnumNames<AudioEffectType>::names;
    return i < names.size() ? std::string(names[i]) : std::to_string(i);
}
