/*
 * Numbers the penguin's motions and pairs each number with its name.
 */
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "engine/assets/EnumNames.h"

namespace FloeRunner {

/// The penguin's motions.
enum class PenguinAnimationType : std::uint8_t {
    Idle = 0,
    Jump = 1,
    ShakeFwd = 2,
    ShakeSide = 3,
    Fly = 4,
    Joy = 5,
};

}  // namespace FloeRunner

template <>
struct engine::assets::EnumNames<FloeRunner::PenguinAnimationType> {
    // A name's index is its motion's value, so a new motion needs its name at the matching place
    // and a larger array.
    static constexpr std::array<std::string_view, 6> names{"Idle",      "Jump", "ShakeFwd",
                                                           "ShakeSide", "Fly",  "Joy"};
};
