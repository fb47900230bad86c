#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "engine/assets/EnumNames.h"

namespace FloeRunner {

/// The kinds of pooled object; each has one cell in the pool.
enum class ObjectType : std::uint8_t {
    SmallIceTriangle = 0,
    Penguin = 1,
    BigIcebergPart = 2,
    SmallIcebergPart = 3,
};

}  // namespace FloeRunner

template <>
struct engine::assets::EnumNames<FloeRunner::ObjectType> {
    static constexpr std::array<std::string_view, 4> names{"SmallIceTriangle", "Penguin",
                                                           "BigIcebergPart", "SmallIcebergPart"};
};
