#include "engine/platform/StoredSettings.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <optional>
#include <system_error>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/platform/PersistentFolder.h"

// Loading keeps what it does not understand: nlohmann checks that the file is one JSON object,
// then a small scan over that (known good) text cuts out each entry's value as it is written, so
// a foreign entry goes back to the file byte for byte, even where nlohmann would round a number.

namespace engine::platform {

namespace fs = std::filesystem;
using engine::core::Log;

namespace {

using Values = std::map<std::string, int, std::less<>>;
using Texts = std::map<std::string, std::string, std::less<>>;

StoredSettings* current = nullptr;

// Appended rather than added to a literal: GCC 12 at -O3 warns falsely on "x" + std::string.
std::string Quoted(const fs::path& path) {
    std::string quoted(1, '\'');
    quoted += path.string();
    quoted += '\'';
    return quoted;
}

std::string ErrnoText(int error) {
    return std::generic_category().message(error);
}

fs::path WithSuffix(const fs::path& file, const std::string& suffix) {
    fs::path result = file;
    result += suffix;
    return result;
}

// Empty optional, with `problem` set to the reason, when the file cannot be read in full.
std::optional<std::string> ReadBytes(const fs::path& file, std::string& problem) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        problem = ErrnoText(errno);
        return std::nullopt;
    }
    std::string bytes;
    std::array<char, 4096> chunk{};
    while (true) {
        const ssize_t n = ::read(fd, chunk.data(), chunk.size());
        if (n > 0) {
            bytes.append(chunk.data(), static_cast<std::size_t>(n));
        } else if (n == 0) {
            ::close(fd);
            return bytes;
        } else if (errno != EINTR) {
            problem = ErrnoText(errno);
            ::close(fd);
            return std::nullopt;
        }
    }
}

// One "key": value of the file's object, the value as its exact text.
struct Entry {
    std::string key;
    std::string_view value;
};

std::size_t SkipBlanks(std::string_view text, std::size_t pos) {
    return std::min(text.find_first_not_of(" \t\n\r", pos), text.size());
}

// `pos` is at the opening quote; returns the position after the closing one.
std::size_t SkipString(std::string_view text, std::size_t pos) {
    ++pos;
    while (pos < text.size() && text[pos] != '"') {
        pos += text[pos] == '\\' ? 2 : 1;
    }
    return pos + 1;
}

std::size_t SkipValue(std::string_view text, std::size_t pos) {
    if (text[pos] == '"') {
        return SkipString(text, pos);
    }
    if (text[pos] != '{' && text[pos] != '[') {
        return std::min(text.find_first_of(",}] \t\n\r", pos), text.size());
    }
    int depth = 0;
    do {
        if (text[pos] == '"') {
            pos = SkipString(text, pos);
            continue;
        }
        if (text[pos] == '{' || text[pos] == '[') {
            ++depth;
        } else if (text[pos] == '}' || text[pos] == ']') {
            --depth;
        }
        ++pos;
    } while (depth > 0 && pos < text.size());
    return pos;
}

// The entries of `text`, in file order, which nlohmann has accepted as one JSON object.
std::vector<Entry> SplitObject(std::string_view text) {
    std::vector<Entry> entries;
    std::size_t pos = SkipBlanks(text, text.find('{') + 1);
    while (pos < text.size() && text[pos] == '"') {
        const std::size_t keyEnd = SkipString(text, pos);
        std::string key = nlohmann::json::parse(text.substr(pos, keyEnd - pos)).get<std::string>();
        const std::size_t valueStart = SkipBlanks(text, SkipBlanks(text, keyEnd) + 1);
        const std::size_t valueEnd = SkipValue(text, valueStart);
        entries.push_back({std::move(key), text.substr(valueStart, valueEnd - valueStart)});
        // Past the comma to the next key, or onto the closing brace.
        pos = SkipBlanks(text, valueEnd);
        if (pos < text.size() && text[pos] == ',') {
            pos = SkipBlanks(text, pos + 1);
        }
    }
    return entries;
}

// Empty optional, with `problem` set, unless the bytes are one JSON object.
std::optional<std::vector<Entry>> ReadEntries(const std::string& bytes, std::string& problem) {
    if (bytes.empty()) {
        problem = "the file is empty";
        return std::nullopt;
    }
    try {
        const nlohmann::json json = nlohmann::json::parse(bytes);
        if (!json.is_object()) {
            problem = "it holds ";
            problem += json.type_name();
            problem += ", not an object";
            return std::nullopt;
        }
    } catch (const nlohmann::json::exception& error) {
        problem = "it is not valid JSON (";
        problem += error.what();
        problem += ")";
        return std::nullopt;
    }
    return SplitObject(bytes);
}

// The integer an entry's text spells, when it is a JSON integer that fits an int.
std::optional<int> AsInt(std::string_view text) {
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return ec == std::errc() && ptr == end ? std::optional<int>(value) : std::nullopt;
}

std::string JsonString(const std::string& text) {
    return nlohmann::json(text).dump();
}

void AddToList(std::string& list, const std::string& item) {
    list += list.empty() ? "" : ", ";
    list += item;
}

// The file's text: one entry per line, sorted by key, integers and foreign entries together.
// Empty optional, with `problem` set, when a key cannot be written as JSON.
std::optional<std::string> Encode(const Values& values, const Texts& foreign,
                                  std::string& problem) {
    std::map<std::string_view, std::string> texts;
    for (const auto& [key, value] : values) {
        texts.emplace(key, std::to_string(value));
    }
    for (const auto& [key, text] : foreign) {
        texts.emplace(key, text);
    }
    std::string bytes(1, '{');
    try {
        for (const auto& [key, text] : texts) {
            bytes += bytes.size() == 1 ? "\n    " : ",\n    ";
            bytes += JsonString(std::string(key));
            bytes += ": ";
            bytes += text;
        }
    } catch (const nlohmann::json::exception& error) {
        problem = "cannot encode the values (";
        problem += error.what();
        problem += ")";
        return std::nullopt;
    }
    bytes += texts.empty() ? "}\n" : "\n}\n";
    return bytes;
}

// First of <file>.damaged, <file>.damaged.1, ... that is free, so no set-aside file is lost.
fs::path FreeSetAsideName(const fs::path& file) {
    fs::path candidate = WithSuffix(file, ".damaged");
    for (int n = 1;; ++n) {
        std::error_code ec;
        if (!fs::exists(fs::symlink_status(candidate, ec))) {
            return candidate;
        }
        candidate = WithSuffix(file, ".damaged." + std::to_string(n));
    }
}

// The process id tells two runs apart and the count two stores of one run, so no two writers
// share a temporary file; O_EXCL makes sure of it.
int CreateTemporary(const fs::path& file, fs::path& temporary, std::string& problem) {
    static std::atomic<unsigned> count{0};
    while (true) {
        temporary = file;
        temporary += '.';
        temporary += std::to_string(::getpid());
        temporary += '-';
        temporary += std::to_string(count.fetch_add(1));
        temporary += ".tmp";
        const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd >= 0) {
            return fd;
        }
        if (errno != EEXIST) {
            problem = "cannot create " + Quoted(temporary) + " (" + ErrnoText(errno) + ")";
            return -1;
        }
    }
}

// Writes, flushes to disk and closes `fd`, whatever happens.
bool WriteDurably(int fd, const fs::path& temporary, const std::string& bytes,
                  std::string& problem) {
    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            problem = "cannot write " + Quoted(temporary) + " (" + ErrnoText(errno) + ")";
            ::close(fd);
            return false;
        }
        written += static_cast<std::size_t>(n);
    }
    // Without this a power cut after the rename can leave an empty file in place of the old one.
    if (::fsync(fd) != 0) {
        problem = "cannot flush " + Quoted(temporary) + " to disk (" + ErrnoText(errno) + ")";
        ::close(fd);
        return false;
    }
    if (::close(fd) != 0) {
        problem = "cannot close " + Quoted(temporary) + " (" + ErrnoText(errno) + ")";
        return false;
    }
    return true;
}

// Best effort: makes the rename itself survive a power cut.
void SyncFolder(const fs::path& folder) {
    const int fd =
        ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

bool WriteAtomically(const fs::path& file, const std::string& bytes, std::string& problem) {
    const fs::path folder = file.parent_path();
    std::error_code ec;
    if (!folder.empty()) {
        fs::create_directories(folder, ec);
        if (ec) {
            problem = "cannot create folder " + Quoted(folder) + " (" + ec.message() + ")";
            return false;
        }
    }
    fs::path temporary;
    const int fd = CreateTemporary(file, temporary, problem);
    if (fd < 0) {
        return false;
    }
    if (!WriteDurably(fd, temporary, bytes, problem)) {
        fs::remove(temporary, ec);
        return false;
    }
    fs::rename(temporary, file, ec);
    if (ec) {
        problem = "cannot move " + Quoted(temporary) + " over it (" + ec.message() + ")";
        fs::remove(temporary, ec);
        return false;
    }
    SyncFolder(folder);
    return true;
}

// Removes the temporary files "<file>.<pid>-<n>.tmp" that a writer killed mid-write left behind:
// those of processes that are gone. A live writer's file is left to it.
void RemoveStaleTemporaries(const fs::path& file) {
    constexpr int kMostEntriesLookedAt = 100000;
    const std::string prefix = file.filename().string() + ".";
    std::error_code ec;
    int looked = 0;
    for (fs::directory_iterator it(file.parent_path().empty() ? "." : file.parent_path(), ec), end;
         !ec && it != end && ++looked <= kMostEntriesLookedAt; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.size() <= prefix.size() + 4 || name.compare(0, prefix.size(), prefix) != 0 ||
            name.compare(name.size() - 4, 4, ".tmp") != 0) {
            continue;
        }
        // "<pid>-<n>": both whole numbers.
        const std::string_view middle(name.data() + prefix.size(), name.size() - prefix.size() - 4);
        const auto dash = middle.find('-');
        if (dash == std::string_view::npos || dash + 1 == middle.size() ||
            middle.find_first_not_of("0123456789", dash + 1) != std::string_view::npos) {
            continue;
        }
        long pid = 0;
        const auto parsed = std::from_chars(middle.data(), middle.data() + dash, pid);
        if (parsed.ec != std::errc() || parsed.ptr != middle.data() + dash || pid <= 0) {
            continue;
        }
        if (::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH) {
            std::error_code ignored;
            fs::remove(it->path(), ignored);
        }
    }
}

}  // namespace

StoredSettings::StoredSettings(fs::path file) : _file(std::move(file)) {
    RemoveStaleTemporaries(_file);
    std::error_code ec;
    const fs::file_status status = fs::status(_file, ec);
    if (status.type() == fs::file_type::not_found) {
        return;
    }
    std::string problem;
    std::optional<std::string> bytes;
    if (ec) {
        problem = ec.message();
    } else if (fs::is_directory(status)) {
        problem = "it is a folder";
    } else if (!fs::is_regular_file(status)) {
        problem = "it is not a regular file";
    } else {
        bytes = ReadBytes(_file, problem);
    }
    if (bytes) {
        Load(*bytes);
        return;
    }
    LeaveAlone("it could not be read at start (" + problem +
                   "), and replacing it could lose the progress it holds",
               "cannot read settings file " + Quoted(_file) + ": " + problem);
}

StoredSettings::~StoredSettings() {
    if (current == this) {
        current = nullptr;
    }
}

StoredSettings* StoredSettings::Current() {
    return current;
}

void StoredSettings::SetCurrent(StoredSettings* settings) {
    current = settings;
}

void StoredSettings::Load(const std::string& bytes) {
    std::string problem;
    const std::optional<std::vector<Entry>> entries = ReadEntries(bytes, problem);
    if (!entries) {
        SetAside(problem);
        return;
    }
    // Last one wins; what an earlier duplicate held is named in the warning, not lost silently.
    Texts dropped;
    for (const Entry& entry : *entries) {
        const auto earlier = _values.find(entry.key);
        if (earlier != _values.end()) {
            AddToList(dropped[entry.key], std::to_string(earlier->second));
            _values.erase(earlier);
        } else if (const auto foreign = _foreign.find(entry.key); foreign != _foreign.end()) {
            AddToList(dropped[entry.key], foreign->second);
            _foreign.erase(foreign);
        }
        if (const std::optional<int> value = AsInt(entry.value)) {
            _values.emplace(entry.key, *value);
        } else {
            _foreign.emplace(entry.key, std::string(entry.value));
        }
    }
    if (!_foreign.empty()) {
        _asRead = bytes;  // copied aside before the first of them is replaced
        std::string keys;
        for (const auto& entry : _foreign) {
            AddToList(keys, JsonString(entry.first));
        }
        Log::Warning("settings file " + Quoted(_file) + " holds values that are not integers: " +
                     keys + "; keeping them as they are and reading the rest");
    }
    for (const auto& [key, values] : dropped) {
        Log::Warning("settings file " + Quoted(_file) + " holds " + JsonString(key) +
                     " more than once; using the last value and dropping the earlier " + values);
    }
}

void StoredSettings::SetAside(const std::string& problem) {
    const fs::path aside = FreeSetAsideName(_file);
    std::error_code ec;
    fs::rename(_file, aside, ec);
    if (ec) {
        LeaveAlone("it is damaged and could not be moved aside, and replacing it would lose it",
                   "settings file " + Quoted(_file) + " is damaged: " + problem +
                       "; could not move it to " + Quoted(aside) + " (" + ec.message() + ")");
        return;
    }
    Log::Warning("settings file " + Quoted(_file) + " is damaged: " + problem + "; moved it to " +
                 Quoted(aside) + " and using the defaults");
}

void StoredSettings::KeepAsRead(const std::string& key, const std::string& text) {
    if (_asRead.empty()) {
        return;  // kept already
    }
    const fs::path aside = FreeSetAsideName(_file);
    std::string problem;
    if (!WriteAtomically(aside, _asRead, problem)) {
        _leftAlone = "its entry " + JsonString(key) +
                     " is not an integer and the file could not be copied aside before "
                     "replacing it (" +
                     problem + ")";
        Log::Warning("settings file " + Quoted(_file) + " holds " + JsonString(key) + " = " + text +
                     ", which is not an integer; could not keep a copy of the file in " +
                     Quoted(aside) + " (" + problem + "), so it is left as it is");
        return;
    }
    _asRead.clear();
    Log::Warning("settings file " + Quoted(_file) + " holds " + JsonString(key) + " = " + text +
                 ", which is not an integer; replacing it, with the file as it was kept in " +
                 Quoted(aside));
}

void StoredSettings::LeaveAlone(const std::string& why, const std::string& warning) {
    _leftAlone = why;
    Log::Warning(warning + "; using the defaults and leaving it as it is");
}

int StoredSettings::GetInt(std::string_view key, int defaultValue) const {
    const auto found = _values.find(key);
    return found == _values.end() ? defaultValue : found->second;
}

void StoredSettings::SetInt(std::string_view key, int value) {
    if (const auto foreign = _foreign.find(key); foreign != _foreign.end()) {
        KeepAsRead(foreign->first, foreign->second);
        _foreign.erase(foreign);
        _dirty = true;
    }
    const auto found = _values.find(key);
    if (found == _values.end()) {
        _values.emplace(std::string(key), value);
        _dirty = true;
    } else if (found->second != value) {
        found->second = value;
        _dirty = true;
    }
}

bool StoredSettings::HasKey(std::string_view key) const {
    return _values.find(key) != _values.end();
}

void StoredSettings::DeleteKey(std::string_view key) {
    const auto found = _values.find(key);
    if (found != _values.end()) {
        _values.erase(found);
        _dirty = true;
    }
}

void StoredSettings::DeleteAll() {
    if (!_values.empty()) {
        _values.clear();
        _dirty = true;
    }
}

bool StoredSettings::Flush() {
    if (!_dirty) {
        return true;
    }
    std::string problem = _leftAlone;
    if (problem.empty()) {
        if (const std::optional<std::string> bytes = Encode(_values, _foreign, problem)) {
            if (WriteAtomically(_file, *bytes, problem)) {
                _dirty = false;
                PersistentFolder::Persist();
                return true;
            }
        }
    }
    Log::Error("could not save settings to " + Quoted(_file) + ": " + problem);
    return false;
}

const fs::path& StoredSettings::File() const {
    return _file;
}

fs::path StoredSettings::DefaultDataFolder() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg != nullptr && *xdg != '\0' && fs::path(xdg).is_absolute()) {
        return fs::path(xdg) / "floerunner";
    }
    const char* home = std::getenv("HOME");
    if (home != nullptr && *home != '\0') {
        return fs::path(home) / ".local" / "share" / "floerunner";
    }
    return fs::path(".") / "floerunner-data";
}

}  // namespace engine::platform
