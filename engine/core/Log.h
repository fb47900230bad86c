#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine::core {

/// Severity of a log line.
enum class LogLevel : unsigned char { Info, Warning, Error };

/// One line written to the log.
struct LogLine {
    LogLevel level;
    std::string text;
};

/// The engine's log: ordinary lines, warnings and errors go to stderr and to every open capture.
class Log {
public:
    static void Info(std::string_view text);
    static void Warning(std::string_view text);
    static void Error(std::string_view text);
    static void Write(LogLevel level, std::string_view text);

    /// Turns the stderr copy on or off (captures still record); on by default.
    static void SetEchoToStderr(bool echo);
};

/// Records every log line written while it is alive; tests read what the code logged.
/// Captures nest: each sees the lines written during its own lifetime.
class LogCapture {
public:
    /// `echo` false keeps the captured lines off stderr while the capture lives.
    explicit LogCapture(bool echo = false);
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogLine>& Lines() const { return _lines; }
    /// True when some line of `level` contains `text`.
    bool Contains(LogLevel level, std::string_view text) const;
    /// Number of lines of `level` that contain `text`.
    int Count(LogLevel level, std::string_view text) const;
    void Clear() { _lines.clear(); }

private:
    friend class Log;
    std::vector<LogLine> _lines;
    bool _previousEcho;
};

}  // namespace engine::core
