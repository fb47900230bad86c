#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <utility>

#include <nlohmann/json_fwd.hpp>

namespace engine::platform {

/// A log file of JSON lines, one object per line, as the stand-ins of outside services write
/// what they are sent (haptics.jsonl, analytics.jsonl, social.jsonl). Each line is flushed as it
/// is written, so the lines written before a crash are in the file. A file that cannot be opened
/// or written is a warning in the engine's log and the log stops; the caller never hears of it.
class JsonLinesLog {
public:
    /// `what` names the log in its warnings ("haptics log": "cannot write the haptics log F").
    explicit JsonLinesLog(std::string what) : _what(std::move(what)) {}

    /// Starts the log afresh in `file`, emptying what it held; an empty path stops logging.
    void Open(const std::filesystem::path& file);
    /// Stops logging; lines written so far stay in the file.
    void Close();
    /// Whether lines are being written.
    bool IsOpen() const { return _out.is_open(); }
    /// The file being written; empty when none is.
    const std::filesystem::path& File() const { return _file; }

    /// Writes `line` (one JSON object, without a line end) and a line end, and flushes them;
    /// nothing while closed. Writing allocates nothing.
    void Write(std::string_view line);
    /// Writes `line` with "frame" (the frame count) added, strings that are not UTF-8 written
    /// with replacement characters rather than refused; nothing while closed.
    void WriteStamped(nlohmann::ordered_json line);

private:
    std::string _what;
    std::filesystem::path _file;
    std::ofstream _out;
};

}  // namespace engine::platform
