#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/assets/EnumNames.h"

/// The game's sound effects: the audio master plays them (AudioMaster::PlayEffect), and the parts
/// below the audio ask for them through GameSound::Play.
enum class AudioEffectType : std::uint8_t {
    IcebergCrushedAndFall = 0,
    ShipCrushed = 1,
    Penguins = 2,
    Victory = 3,
    Fail = 4,
    Ding = 5,
    ShipHit = 6,
    GeyserSound = 7,
    GeyserHitShip = 8,
    MultiplierSound = 9,
};

/// The value's name ("Penguins"), or its number when it has none.
std::string AudioEffectTypeName(AudioEffectType type);

template <>
struct engine::assets::EnumNames<AudioEffectType> {
    static constexpr std::array<std::string_view, 10> names{"IcebergCrushedAndFall",
                                                            "ShipCrushed",
                                                            "Penguins",
                                                            "Victory",
                                                            "Fail",
                                                            "Ding",
                                                            "ShipHit",
                                                            "GeyserSound",
                                                            "GeyserHitShip",
                                                            "MultiplierSound"};
};
