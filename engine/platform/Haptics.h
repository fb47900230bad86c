#pragma once

#include <filesystem>
#include <vector>

namespace engine::platform {

/// Kinds of haptic pulse the game asks for.
enum class HapticPulse : unsigned char { Light, Medium, Heavy, Success, Failure };

/// The game's haptic feedback: it records every pulse it was asked for, writes one JSON line per
/// pulse to a log file when given one ({"pulse":"Heavy", "frame":N}), and plays it on the
/// build's HapticMotor (a game controller's rumble on the desktop, the phone's vibration in the
/// browser; nothing, and no error, where there is no motor). While disabled, pulses are ignored
/// altogether.
class Haptics {
public:
    Haptics() = delete;

    /// Starts what playing needs (on the desktop SDL's controller support, which takes
    /// milliseconds to come up), so that the first pulse of a run costs no more than any other. A
    /// run calls it as it opens; playing without it starts the support at the first pulse.
    static void Prepare();

    /// A short, soft tap.
    static void Light();
    /// A firmer tap.
    static void Medium();
    /// A strong knock.
    static void Heavy();
    /// Two short taps.
    static void Success();
    /// One long buzz.
    static void Failure();

    /// The global switch, on by default; off ignores pulses (they are not recorded either).
    static void SetEnabled(bool enabled);
    /// Whether pulses are played.
    static bool Enabled();

    /// Every pulse played (while enabled) since the start or the last ClearRecord, in order.
    static const std::vector<HapticPulse>& Played();
    /// Forgets the pulses played so far.
    static void ClearRecord();

    /// Starts the JSON lines log afresh in `file` (an empty path stops logging); a file that
    /// cannot be opened is reported with a warning and nothing is logged.
    static void SetLogFile(const std::filesystem::path& file);

    /// The pulse's name as the log writes it ("Heavy").
    static const char* Name(HapticPulse pulse);

private:
    static void Play(HapticPulse pulse);
};

}  // namespace engine::platform
