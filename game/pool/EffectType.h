#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "engine/assets/EnumNames.h"

namespace FloeRunner {

/// The particle effects the pool keeps one instance of each.
enum class EffectType : std::uint8_t {
    BigSplash = 0,
    MultiplierEffect = 1,
};

}  // namespace FloeRunner

template <>
struct engine::assets::EnumNames<FloeRunner::EffectType> {
    static constexpr std::array<std::string_view, 2> names{"BigSplash", "MultiplierEffect"};
};
