#pragma once

#include <string>

namespace engine::platform {

/// One pointer or key event, as read from an input script or recorded from a device.
struct InputEvent {
    /// What happened: the pointer went down, moved or went up, or a key was pressed.
    enum class Kind : unsigned char { Down, Move, Up, Key };

    /// The frame that sees the event; frames count from 0.
    int frame = 0;
    /// What happened.
    Kind kind = Kind::Down;
    /// Pointer position in pixels from the left edge of the screen (not used by Key).
    float x = 0.0f;
    /// Pointer position in pixels from the top edge of the screen (not used by Key).
    float y = 0.0f;
    /// Name of the key, e.g. "Space" (Key only).
    std::string key;

    /// True when every field matches exactly; lets a recording be checked against its replay.
    bool operator==(const InputEvent&) const = default;
};

}  // namespace engine::platform
