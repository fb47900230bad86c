/*
 * Copies each line to stderr while echo is on, and to every live LogCapture regardless. The
 * capture list and the echo flag are shared by the whole process. A capture saves the flag when it
 * opens and puts it back when it closes, so nested captures must close in reverse order.
 */
#include "engine/core/Log.h"

#include <algorithm>
#include <cstdio>

namespace engine::core {

namespace {

// Built on first use, so logging from another file's static initialiser finds it ready.
std::vector<LogCapture*>& Captures() {
    static std::vector<LogCapture*> captures;
    return captures;
}

bool& Echo() {
    static bool echo = true;
    return echo;
}

const char* Prefix(LogLevel level) {
    switch (level) {
        case LogLevel::Warning:
            return "warning: ";
        case LogLevel::Error:
            return "error: ";
        case LogLevel::Info:
            break;
    }
    return "";
}

}  // namespace

void Log::Info(std::string_view text) {
    Write(LogLevel::Info, text);
}
void Log::Warning(std::string_view text) {
    Write(LogLevel::Warning, text);
}
void Log::Error(std::string_view text) {
    Write(LogLevel::Error, text);
}

void Log::Write(LogLevel level, std::string_view text) {
    if (Echo()) {
        // The precision bounds the read, as a string_view need not end in a null.
        std::fprintf(stderr, "%s%.*s\n", Prefix(level), static_cast<int>(text.size()), text.data());
    }
    for (LogCapture* capture : Captures()) {
        capture->_lines.push_back(LogLine{level, std::string(text)});
    }
}

void Log::SetEchoToStderr(bool echo) {
    Echo() = echo;
}

LogCapture::LogCapture(bool echo) : _previousEcho(Echo()) {
    Echo() = echo;
    Captures().push_back(this);
}

LogCapture::~LogCapture() {
    auto& captures = Captures();
    captures.erase(std::remove(captures.begin(), captures.end(), this), captures.end());
    Echo() = _previousEcho;
}

bool LogCapture::Contains(LogLevel level, std::string_view text) const {
    return Count(level, text) > 0;
}

// An empty `text` matches each line of that level, since find returns 0.
int LogCapture::Count(LogLevel level, std::string_view text) const {
    return static_cast<int>(std::count_if(_lines.begin(), _lines.end(), [&](const LogLine& line) {
        return line.level == level && line.text.find(text) != std::string::npos;
    }));
}

}  // namespace engine::core
