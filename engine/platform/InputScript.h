#pragma once

#include <filesystem>
#include <istream>
#include <span>
#include <string>
#include <vector>

#include "engine/platform/InputEvent.h"

namespace engine::platform {

/// A scripted run of input events, one per line: "FRAME down X Y", "FRAME move X Y",
/// "FRAME up X Y" or "FRAME key NAME", and the app's own "FRAME focus lost", "FRAME focus gained",
/// "FRAME pause" and "FRAME resume", with frames that never decrease; LF or CRLF line ends.
/// NAME is plain or in double quotes with \", \\ and \xHH escapes (docs/input-scripts.md).
class InputScript {
public:
    /// An empty script: no frame sees any event.
    InputScript() = default;

    /// Reads a script from `in`; throws InputScriptError naming `sourceName` and the line.
    static InputScript Parse(std::istream& in, const std::string& sourceName);
    /// Reads a script file; throws InputScriptError naming the file when it cannot be read or
    /// parsed.
    static InputScript Load(const std::filesystem::path& file);

    /// Every event, in script order.
    const std::vector<InputEvent>& Events() const;
    /// The events seen by `frame`, in script order; empty when it has none. Does not allocate.
    std::span<const InputEvent> EventsAt(int frame) const;

    /// One script line for `event`, without a line end; Parse reads it back to exactly the same
    /// event, bit for bit, for every event Parse can give (frame >= 0, finite X and Y; X and Y 0
    /// and no key name for the app's own events). A key name is quoted when it is empty or holds
    /// a blank, a control character, '"' or '#'.
    static std::string Format(const InputEvent& event);

private:
    explicit InputScript(std::vector<InputEvent> events);

    std::vector<InputEvent> _events;
};

}  // namespace engine::platform
