#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "engine/assets/EnumNames.h"

namespace FloeRunner {

/// Where the player ship is in a run.
enum class PlayerStatus : std::uint8_t {
    /// At the start line, not moving.
    Idle = 0,
    /// Running the track.
    FollowTrack = 1,
    /// Reached the end of the track.
    Finished = 2,
    /// Lost its last life.
    Destroyed = 3,
};

}  // namespace FloeRunner

template <>
struct engine::assets::EnumNames<FloeRunner::PlayerStatus> {
    static constexpr std::array<std::string_view, 4> names{"Idle", "FollowTrack", "Finished",
                                                           "Destroyed"};
};
