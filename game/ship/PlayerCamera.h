#pragma once

namespace FloeRunner {

/// What the player controller needs of the camera rig: the camera sits above the ship in the
/// layers, so the ship only knows this much of it.
class PlayerCamera {
public:
    virtual ~PlayerCamera() = default;

    /// Back to the start of the track, behind the ship.
    virtual void ToStartPosition() = 0;
};

}  // namespace FloeRunner
