#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "engine/assets/EnumNames.h"

namespace FloeRunner {

/// What a crowd of penguins is doing.
enum class AnimalStatus : std::uint8_t {
    /// No penguins, or the pack has flown and handed its penguins over.
    Empty = 0,
    /// Penguins standing at their places.
    Idle = 1,
    /// The whole pack flies toward a target pack.
    Fly = 2,
    /// Penguins walk to new places inside the pack.
    Repositioning = 3,
    /// Dropped penguins fly away; the pack vanishes when they all arrive.
    FlyOut = 4,
    /// Penguins cheer (end of level).
    Joy = 5,
};

}  // namespace FloeRunner

template <>
struct engine::assets::EnumNames<FloeRunner::AnimalStatus> {
    static constexpr std::array<std::string_view, 6> names{"Empty",         "Idle",   "Fly",
                                                           "Repositioning", "FlyOut", "Joy"};
};
