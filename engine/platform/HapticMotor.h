#pragma once

#include "engine/platform/Haptics.h"

namespace engine::platform {

/// What makes a pulse felt, one per build: on the desktop the first connected SDL game
/// controller's rumble, in the browser the page's vibration call. Either does nothing where the
/// device has no motor.
class HapticMotor {
public:
    HapticMotor() = delete;

    /// Starts the device's support, so that the first pulse costs no more than any other.
    static void Prepare();
    /// Plays `pulse` on the device's motor, if it has one.
    static void Play(HapticPulse pulse);
};

}  // namespace engine::platform
