#pragma once

#include <string>

namespace engine::platform {

/// One pointer or key event, or one of the app's own events (focus, pause), as read from an
/// input script or recorded from a device.
struct InputEvent {
    /// What happened: the pointer went down, moved or went up, or a key was pressed; or the app
    /// lost or gained the focus, or was paused (sent to the background) or resumed.
    enum class Kind : unsigned char { Down, Move, Up, Key, FocusLost, FocusGained, Pause, Resume };

    /// The frame that sees the event; frames count from 0.
    int frame = 0;
    /// What happened.
    Kind kind = Kind::Down;
    /// Pointer position in pixels from the left edge of the screen (Down, Move and Up only).
    float x = 0.0f;
    /// Pointer position in pixels from the top edge of the screen (Down, Move and Up only).
    float y = 0.0f;
    /// Name of the key, e.g. "Space" (Key only).
    std::string key;

    /// True when every field matches exactly; lets a recording be checked against its replay.
    bool operator==(const InputEvent&) const = default;

    /// Whether the event is one of the app's own (focus or pause), which goes to the app events
    /// rather than to the input state.
    bool IsAppEvent() const { return kind >= Kind::FocusLost; }
};

}  // namespace engine::platform
