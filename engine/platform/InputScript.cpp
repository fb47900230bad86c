#include "engine/platform/InputScript.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string_view>
#include <system_error>
#include <utility>

#include "engine/platform/InputScriptError.h"

namespace engine::platform {

namespace {

using Kind = InputEvent::Kind;

// The word after the frame; "focus" is followed by "lost" or "gained".
constexpr std::array<std::pair<std::string_view, Kind>, 6> kKindNames = {{
    {"down", Kind::Down},
    {"move", Kind::Move},
    {"up", Kind::Up},
    {"key", Kind::Key},
    {"pause", Kind::Pause},
    {"resume", Kind::Resume},
}};
constexpr std::string_view kFocus = "focus";
constexpr std::string_view kFocusLost = "lost";
constexpr std::string_view kFocusGained = "gained";

constexpr std::string_view kBlanks = " \t";
constexpr std::string_view kHexDigits = "0123456789ABCDEF";

// Appended rather than added to a literal: GCC 12 at -O3 warns falsely on "x" + std::string.
std::string Quoted(std::string_view text) {
    std::string quoted(1, '"');
    quoted += text;
    quoted += '"';
    return quoted;
}

bool IsBlank(std::string_view text) {
    return text.find_first_not_of(kBlanks) == std::string_view::npos;
}

void SkipBlanks(std::string_view& rest) {
    rest.remove_prefix(std::min(rest.find_first_not_of(kBlanks), rest.size()));
}

// Takes the next field off the front of `rest`; empty when only blanks are left.
std::string_view TakeField(std::string_view& rest) {
    SkipBlanks(rest);
    const std::size_t end = std::min(rest.find_first_of(kBlanks), rest.size());
    const std::string_view field = rest.substr(0, end);
    rest.remove_prefix(end);
    return field;
}

// A key name goes in quotes when it would not read back as one plain field, or would look like
// a comment; inside the quotes only '\', '"' and control characters are escaped.
bool NeedsQuotes(std::string_view name) {
    return name.empty() || std::any_of(name.begin(), name.end(), [](char c) {
               const auto byte = static_cast<unsigned char>(c);
               return byte <= ' ' || byte == 0x7F || c == '"' || c == '#';
           });
}

std::string FormatKeyName(std::string_view name) {
    if (!NeedsQuotes(name)) {
        return std::string(name);
    }
    std::string quoted(1, '"');
    for (const char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            quoted += '\\';
            quoted += c;
        } else if (byte < ' ' || byte == 0x7F) {
            quoted += "\\x";
            quoted += kHexDigits[byte >> 4];
            quoted += kHexDigits[byte & 0xF];
        } else {
            quoted += c;
        }
    }
    quoted += '"';
    return quoted;
}

// Each reader returns what is wrong, or an empty string when the text is good.
std::string ReadQuotedKeyName(std::string_view& rest, std::string& name) {
    name.clear();
    for (std::size_t i = 1; i < rest.size(); ++i) {
        const char c = rest[i];
        if (c == '"') {
            rest.remove_prefix(i + 1);
            return {};
        }
        if (c != '\\') {
            name += c;
            continue;
        }
        if (i + 1 == rest.size()) {
            break;
        }
        const char escaped = rest[++i];
        if (escaped == '\\' || escaped == '"') {
            name += escaped;
            continue;
        }
        const std::string_view digits = rest.substr(i + 1, 2);
        unsigned char byte = 0;
        const auto [end, ec] =
            std::from_chars(digits.data(), digits.data() + digits.size(), byte, 16);
        if (escaped != 'x' || digits.size() != 2 || ec != std::errc() ||
            end != digits.data() + digits.size()) {
            return "bad escape in the key name (\\\\, \\\" or \\x and two hex digits), got " +
                   Quoted(rest.substr(i - 1, 2));
        }
        name += static_cast<char>(byte);
        i += 2;
    }
    return "the key name has no closing quote";
}

std::string ReadKeyName(std::string_view& rest, std::string& name) {
    SkipBlanks(rest);
    if (rest.empty()) {
        return "missing key name";
    }
    // Older recordings wrote the '"' key bare; a quote alone is still that key.
    if (rest.front() != '"' || IsBlank(rest.substr(1))) {
        name = std::string(TakeField(rest));
        return {};
    }
    return ReadQuotedKeyName(rest, name);
}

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

// A number as scripts write it: an optional minus, digits with an optional fraction (or a
// fraction alone), an optional exponent. Checked here and read with strtof, since not every
// standard library has from_chars for floats (the browser build's has not).
bool IsDecimal(std::string_view text) {
    std::size_t i = 0;
    const auto digits = [&] {
        const std::size_t from = i;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
            ++i;
        }
        return i - from;
    };
    if (i < text.size() && text[i] == '-') {
        ++i;
    }
    std::size_t mantissa = digits();
    if (i < text.size() && text[i] == '.') {
        ++i;
        mantissa += digits();
    }
    if (mantissa == 0) {
        return false;
    }
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
            ++i;
        }
        if (digits() == 0) {
            return false;
        }
    }
    return i == text.size();
}

std::string ReadCoordinate(std::string_view& rest, std::string_view name, float& value) {
    const std::string_view text = TakeField(rest);
    if (text.empty()) {
        return "missing " + std::string(name);
    }
    if (!IsDecimal(text)) {
        return "expected a number for " + std::string(name) + ", got " + Quoted(text);
    }
    // strtof reads "C" numbers: the game never sets another locale.
    errno = 0;
    value = std::strtof(std::string(text).c_str(), nullptr);
    // Too large, or so small that it reads as zero (a tiny denormal number is kept).
    if (errno == ERANGE && (value == 0.0f || std::isinf(value))) {
        return std::string(name) + " " + std::string(text) + " is out of range";
    }
    return {};
}

// The focus change after "focus".
std::string ReadFocus(std::string_view& rest, Kind& kind) {
    const std::string_view word = TakeField(rest);
    if (word.empty()) {
        return "missing \"lost\" or \"gained\" after \"focus\"";
    }
    if (word == kFocusLost) {
        kind = Kind::FocusLost;
    } else if (word == kFocusGained) {
        kind = Kind::FocusGained;
    } else {
        return "expected \"lost\" or \"gained\" after \"focus\", got " + Quoted(word);
    }
    return {};
}

// What follows the event's word: the pointer's X and Y, the key's name, the focus change, or
// nothing (pause, resume).
std::string ReadArguments(std::string_view& rest, InputEvent& event) {
    switch (event.kind) {
        case Kind::Down:
        case Kind::Move:
        case Kind::Up:
            if (std::string problem = ReadCoordinate(rest, "X", event.x); !problem.empty()) {
                return problem;
            }
            return ReadCoordinate(rest, "Y", event.y);
        case Kind::Key:
            return ReadKeyName(rest, event.key);
        case Kind::FocusLost:
        case Kind::FocusGained:
            return ReadFocus(rest, event.kind);
        case Kind::Pause:
        case Kind::Resume:
            return {};
    }
    return {};
}

std::string ReadEvent(std::string_view line, InputEvent& event) {
    std::string_view rest = line;
    if (std::string problem = ReadFrame(TakeField(rest), event.frame); !problem.empty()) {
        return problem;
    }
    const std::string_view kind = TakeField(rest);
    if (kind.empty()) {
        return "missing event kind";
    }
    const auto named = std::find_if(kKindNames.begin(), kKindNames.end(),
                                    [&](const auto& entry) { return entry.first == kind; });
    if (named != kKindNames.end()) {
        event.kind = named->second;
    } else if (kind == kFocus) {
        event.kind = Kind::FocusLost;  // which one, the next word says
    } else {
        return "expected \"down\", \"move\", \"up\", \"key\", \"focus\", \"pause\" or "
               "\"resume\", got " +
               Quoted(kind);
    }
    std::string problem = ReadArguments(rest, event);
    if (problem.empty() && !IsBlank(rest)) {
        problem = "extra text after the event";
    }
    return problem;
}

std::string FormatNumber(float value) {
    // The shortest text that reads back to the same float, so that recordings replay exactly:
    // the fewest significant digits that do, written fixed or with an exponent, whichever is
    // shorter (fixed when they tie).
    char scientific[32];
    int digits = 1;
    for (; digits < 9; ++digits) {
        std::snprintf(scientific, sizeof scientific, "%.*e", digits - 1, double(value));
        if (std::strtof(scientific, nullptr) == value) {
            break;
        }
    }
    std::snprintf(scientific, sizeof scientific, "%.*e", digits - 1, double(value));
    const int exponent = std::atoi(std::strchr(scientific, 'e') + 1);
    char fixed[64];
    std::snprintf(fixed, sizeof fixed, "%.*f", std::max(0, digits - 1 - exponent), double(value));
    return std::strlen(fixed) <= std::strlen(scientific) ? fixed : scientific;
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
        const std::size_t first = line.find_first_not_of(kBlanks);
        if (first == std::string::npos || line[first] == '#') {
            continue;
        }
        InputEvent event;
        if (std::string problem = ReadEvent(line, event); !problem.empty()) {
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
    return std::span<const InputEvent>(_events.data() + (first - _events.begin()),
                                       std::size_t(last - first));
}

std::string InputScript::Format(const InputEvent& event) {
    std::string line = std::to_string(event.frame);
    switch (event.kind) {
        case Kind::Key:
            return line + " key " + FormatKeyName(event.key);
        case Kind::FocusLost:
            return line + " focus lost";
        case Kind::FocusGained:
            return line + " focus gained";
        case Kind::Pause:
            return line + " pause";
        case Kind::Resume:
            return line + " resume";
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
