#pragma once

#include <array>
#include <string_view>

#include "engine/assets/EnumNames.h"

namespace engine::ui {

/// Where a text's block of lines sits in its rectangle: row (upper, middle, lower) then column.
enum class TextAlignment : unsigned char {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

}  // namespace engine::ui

/// Names of the alignments in templates and state dumps.
template <>
struct engine::assets::EnumNames<engine::ui::TextAlignment> {
    static constexpr std::array<std::string_view, 9> names{
        "UpperLeft",   "UpperCenter", "UpperRight",  "MiddleLeft", "MiddleCenter",
        "MiddleRight", "LowerLeft",   "LowerCenter", "LowerRight"};
};
