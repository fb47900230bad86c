#include "engine/platform/StoredSettings.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <optional>
#include <system_error>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace engine::platform {

namespace fs = std::filesystem;
using engine::core::Log;

namespace {

using Values = std::map<std::string, int, std::less<>>;

StoredSettings* current = nullptr;

std::string Quoted(const fs::path& path) {
    return "'" + path.string() + "'";
}

std::string ErrnoText(int error) {
    return std::generic_category().message(error);
}

fs::path WithSuffix(const fs::path& file, const std::string& suffix) {
    fs::path result = file;
    result += suffix;
    return result;
}

// Empty optional, with `problem` set, when the file cannot be read in full.
std::optional<std::string> ReadBytes(const fs::path& file, std::string& problem) {
    std::ifstream in(file, std::ios::binary);
    if (!in.is_open()) {
        problem = "it cannot be opened (" + ErrnoText(errno) + ")";
        return std::nullopt;
    }
    std::string bytes;
    std::array<char, 4096> chunk{};
    while (in.read(chunk.data(), chunk.size()) || in.gcount() > 0) {
        bytes.append(chunk.data(), static_cast<std::size_t>(in.gcount()));
    }
    if (in.bad()) {
        problem = "it cannot be read (" + ErrnoText(errno) + ")";
        return std::nullopt;
    }
    return bytes;
}

// Empty optional, with `problem` set, unless the bytes are an object of names to ints.
std::optional<Values> ParseValues(const std::string& bytes, std::string& problem) {
    if (bytes.empty()) {
        problem = "the file is empty";
        return std::nullopt;
    }
    nlohmann::json json;
    try {
        json = nlohmann::json::parse(bytes);
    } catch (const nlohmann::json::exception& error) {
        problem = std::string("it is not valid JSON (") + error.what() + ")";
        return std::nullopt;
    }
    if (!json.is_object()) {
        problem =
            std::string("it holds ") + json.type_name() + ", not an object of names to integers";
        return std::nullopt;
    }
    Values values;
    for (const auto& [key, value] : json.items()) {
        const std::string name = nlohmann::json(key).dump();
        if (!value.is_number_integer()) {
            problem = "the value of " + name + " is not an integer (" + value.dump() + ")";
            return std::nullopt;
        }
        const bool fits = value.is_number_unsigned()
                              ? value.get<std::uint64_t>() <=
                                    static_cast<std::uint64_t>(std::numeric_limits<int>::max())
                              : value.get<std::int64_t>() >= std::numeric_limits<int>::min() &&
                                    value.get<std::int64_t>() <= std::numeric_limits<int>::max();
        if (!fits) {
            problem = "the value of " + name + " (" + value.dump() + ") is out of range for an int";
            return std::nullopt;
        }
        values.emplace(key, value.get<int>());
    }
    return values;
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

bool WriteDurably(const fs::path& file, const std::string& bytes, std::string& problem) {
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        problem = "cannot create " + Quoted(file) + " (" + ErrnoText(errno) + ")";
        return false;
    }
    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            problem = "cannot write " + Quoted(file) + " (" + ErrnoText(errno) + ")";
            ::close(fd);
            return false;
        }
        written += static_cast<std::size_t>(n);
    }
    // Without this a power cut after the rename can leave an empty file in place of the old one.
    if (::fsync(fd) != 0) {
        problem = "cannot flush " + Quoted(file) + " to disk (" + ErrnoText(errno) + ")";
        ::close(fd);
        return false;
    }
    if (::close(fd) != 0) {
        problem = "cannot close " + Quoted(file) + " (" + ErrnoText(errno) + ")";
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

bool WriteValues(const fs::path& file, const Values& values, std::string& problem) {
    std::string bytes;
    try {
        // nlohmann::json keeps object keys sorted, which keeps the file diff-friendly.
        nlohmann::json json = nlohmann::json::object();
        for (const auto& [key, value] : values) {
            json[key] = value;
        }
        bytes = json.dump(4) + "\n";
    } catch (const nlohmann::json::exception& error) {
        problem = std::string("cannot encode the values (") + error.what() + ")";
        return false;
    }
    const fs::path folder = file.parent_path();
    std::error_code ec;
    if (!folder.empty()) {
        fs::create_directories(folder, ec);
        if (ec) {
            problem = "cannot create folder " + Quoted(folder) + " (" + ec.message() + ")";
            return false;
        }
    }
    const fs::path temporary = WithSuffix(file, ".tmp");
    if (!WriteDurably(temporary, bytes, problem)) {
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

}  // namespace

StoredSettings::StoredSettings(fs::path file) : _file(std::move(file)) {
    std::error_code ec;
    const fs::file_status status = fs::status(_file, ec);
    if (status.type() == fs::file_type::not_found) {
        return;
    }
    std::string problem;
    std::optional<Values> values;
    if (ec) {
        problem = "it cannot be read (" + ec.message() + ")";
    } else if (!fs::is_regular_file(status)) {
        problem = "it is not a regular file";
    } else if (std::optional<std::string> bytes = ReadBytes(_file, problem)) {
        values = ParseValues(*bytes, problem);
    }
    if (values) {
        _values = std::move(*values);
        return;
    }
    SetAside(problem);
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

void StoredSettings::SetAside(const std::string& problem) const {
    const fs::path aside = FreeSetAsideName(_file);
    std::error_code ec;
    fs::rename(_file, aside, ec);
    if (ec) {
        Log::Warning("settings file " + Quoted(_file) + " is damaged: " + problem +
                     "; could not move it to " + Quoted(aside) + " (" + ec.message() +
                     "), so the next save will replace it; using defaults");
        return;
    }
    Log::Warning("settings file " + Quoted(_file) + " is damaged: " + problem + "; moved it to " +
                 Quoted(aside) + " and using defaults");
}

int StoredSettings::GetInt(std::string_view key, int defaultValue) const {
    const auto found = _values.find(key);
    return found == _values.end() ? defaultValue : found->second;
}

void StoredSettings::SetInt(std::string_view key, int value) {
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
    std::string problem;
    if (!WriteValues(_file, _values, problem)) {
        Log::Error("could not save settings to " + Quoted(_file) + ": " + problem);
        return false;
    }
    _dirty = false;
    return true;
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
