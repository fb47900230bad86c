#include "engine/platform/InputScript.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <fstream>
#include <string_view>
#include <system_error>
#include <utility>

#include "engine/platform/InputScriptError.h"

namespace engine::platform {

namespace {

using Kind = InputEvent::Kind;

constexpr std::array<std::pair<std::string_view, Kind>, 4> kKindNames = {{
    {"down", Kind::Down},
    {"move", Kind::Move},
    {"up", Kind::Up},
    {"key", Kind::Key},
}};

std::string Quoted(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

std::vector<std::string_view> SplitFields(std::string_view line) {
    std::vector<std::string_view> fields;
    std::size_t pos = 0;
    while (true) {
        pos = line.find_first_not_of(" \t", pos);
        if (pos == std::string_view::npos) {
            return fields;
        }
        const std::size_t end = std::min(line.find_first_of(" \t", pos), line.size());
        fields.push_back(line.substr(pos, end - pos));
        pos = end;
    }
}

// Each reader returns what is wrong with the field, or an empty string when it is good.
std::string ReadFrame(std::string_view text, int& frame) {
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, frame);
    if (ec == std::errc::result_out_of_range) {
        return "frame " + std::string(text) +
               (text.front() == '-' ? " is negative" : " is too large");
    }
    if (ec != std::errc() || ptr != end) {
        return "expected a frame number, got " + Quoted(text);
    }
    if (frame < 0) {
        return "frame " + std::string(text) + " is negative";
    }
    return {};
}

std::string ReadCoordinate(std::string_view text, std::string_view name, float& value) {
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec == std::errc::result_out_of_range && ptr == end) {
        return std::string(name) + " " + std::string(text) + " is out of range";
    }
    // from_chars accepts "nan" and "inf", which no screen position can be.
    if (ec != std::errc() || ptr != end || !std::isfinite(value)) {
        return "expected a number for " + std::string(name) + ", got " + Quoted(text);
    }
    return {};
}

std::string ReadEvent(const std::vector<std::string_view>& fields, InputEvent& event) {
    if (std::string problem = ReadFrame(fields[0], event.frame); !problem.empty()) {
        return problem;
    }
    if (fields.size() < 2) {
        return "missing event kind";
    }
    const auto named = std::find_if(kKindNames.begin(), kKindNames.end(),
                                    [&](const auto& entry) { return entry.first == fields[1]; });
    if (named == kKindNames.end()) {
        return "expected \"down\", \"move\", \"up\" or \"key\", got " + Quoted(fields[1]);
    }
    event.kind = named->second;
    std::size_t used = 3;
    if (event.kind == Kind::Key) {
        if (fields.size() < 3) {
            return "missing key name";
        }
        event.key = std::string(fields[2]);
    } else {
        if (fields.size() < 3) {
            return "missing X";
        }
        if (std::string problem = ReadCoordinate(fields[2], "X", event.x); !problem.empty()) {
            return problem;
        }
        if (fields.size() < 4) {
            return "missing Y";
        }
        if (std::string problem = ReadCoordinate(fields[3], "Y", event.y); !problem.empty()) {
            return problem;
        }
        used = 4;
    }
    if (fields.size() > used) {
        return "extra text after the event";
    }
    return {};
}

std::string FormatNumber(float value) {
    // Shortest text that reads back to the same float, so recordings replay exactly.
    std::array<char, 32> buffer{};
    const auto [end, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    return std::string(buffer.data(), ec == std::errc() ? end : buffer.data());
}

}  // namespace

InputScript::InputScript(std::vector<InputEvent> events) : _events(std::move(events)) {}

InputScript InputScript::Parse(std::istream& in, const std::string& sourceName) {
    std::vector<InputEvent> events;
    std::string line;
    int lineNumber = 0;
    const auto fail = [&](const std::string& what) {
        throw InputScriptError(sourceName + ":" + std::to_string(lineNumber) + ": " + what);
    };
    while (std::getline(in, line)) {
        ++lineNumber;
        // Tolerate scripts saved with Windows line endings.
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        const std::vector<std::string_view> fields = SplitFields(line);
        if (fields.empty() || fields[0].front() == '#') {
            continue;
        }
        InputEvent event;
        if (std::string problem = ReadEvent(fields, event); !problem.empty()) {
            fail(problem);
        }
        if (!events.empty() && event.frame < events.back().frame) {
            fail("frames go backwards (" + std::to_string(event.frame) + " after " +
                 std::to_string(events.back().frame) + ")");
        }
        events.push_back(std::move(event));
    }
    if (in.bad()) {
        throw InputScriptError(sourceName + ":" + std::to_string(lineNumber + 1) +
                               ": the rest of the script could not be read");
    }
    return InputScript(std::move(events));
}

InputScript InputScript::Load(const std::filesystem::path& file) {
    std::error_code ec;
    if (std::filesystem::is_directory(file, ec)) {
        throw InputScriptError(file.string() + ": cannot read the input script (it is a folder)");
    }
    std::ifstream in(file, std::ios::binary);
    if (!in.is_open()) {
        const int error = errno;
        throw InputScriptError(file.string() + ": cannot read the input script (" +
                               std::generic_category().message(error) + ")");
    }
    return Parse(in, file.string());
}

const std::vector<InputEvent>& InputScript::Events() const {
    return _events;
}

std::span<const InputEvent> InputScript::EventsAt(int frame) const {
    // Frames never decrease, so each frame's events form one sorted run.
    const auto first =
        std::lower_bound(_events.begin(), _events.end(), frame,
                         [](const InputEvent& event, int value) { return event.frame < value; });
    const auto last =
        std::upper_bound(first, _events.end(), frame,
                         [](int value, const InputEvent& event) { return value < event.frame; });
    return std::span<const InputEvent>(first, last);
}

std::string InputScript::Format(const InputEvent& event) {
    std::string line = std::to_string(event.frame);
    switch (event.kind) {
        case Kind::Key:
            return line + " key " + event.key;
        case Kind::Down:
            line += " down ";
            break;
        case Kind::Move:
            line += " move ";
            break;
        case Kind::Up:
            line += " up ";
            break;
    }
    return line + FormatNumber(event.x) + " " + FormatNumber(event.y);
}

}  // namespace engine::platform
