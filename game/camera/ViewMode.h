#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "engine/assets/EnumNames.h"

namespace FloeRunner {

/// What the camera rig does in each late frame tick.
enum class ViewMode : std::uint8_t {
    /// Stays still.
    Await = 0,
    /// Frames the ship's point on the track.
    FollowPath = 1,
    /// Frames the ship's own transform.
    FollowChar = 2,
    /// Stays locked to the followed transform.
    FollowTarget = 3,
    /// Blends from the track framing to the ship framing in one second.
    SwitchPathToChar = 4,
    /// Blends back to the track framing.
    ReturnToPath = 5,
    /// Moves to a destination while turning to a point or a direction.
    Interpolation = 6,
    /// Stays still; no command selects it.
    LookAt = 7,
    /// Moves to a destination while facing a transform.
    MoveAndLook = 8,
    /// Stays still.
    TESTMODE = 9,
};

}  // namespace FloeRunner

template <>
struct engine::assets::EnumNames<FloeRunner::ViewMode> {
    static constexpr std::array<std::string_view, 10> names{
        "Await",        "FollowPath",    "FollowChar", "FollowTarget", "SwitchPathToChar",
        "ReturnToPath", "Interpolation", "LookAt",     "MoveAndLook",  "TESTMODE"};
};
