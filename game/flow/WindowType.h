#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "engine/assets/EnumNames.h"

/// The four screens of a run that the interface root switches between.
enum class WindowType : std::uint8_t { Start = 0, Game = 1, Fail = 2, Complete = 3 };

template <>
struct engine::assets::EnumNames<WindowType> {
    static constexpr std::array<std::string_view, 4> names{"Start", "Game", "Fail", "Complete"};
};
