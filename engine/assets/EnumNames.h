#pragma once

#include <array>
#include <string_view>

namespace engine::assets {

/// Specialise for an enumeration whose values run 0, 1, 2, ... so that templates and state dumps
/// name its values:
///   template <> struct EnumNames<Kind> {
///       static constexpr std::array<std::string_view, 2> names{"Small", "Big"};
///   };
template <class E>
struct EnumNames;

}  // namespace engine::assets
