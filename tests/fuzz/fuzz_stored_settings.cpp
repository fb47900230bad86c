// Any bytes as settings.json in a fresh folder: the store reads the integers it can, a value set
// and flushed reads back after reopening, every other entry of a JSON object file is kept as it
// was (and a delete leaves it alone), and any other file is moved aside whole, never lost.
// The folder is made once per process under the temp folder (TMPDIR=/dev/shm keeps the fsyncs
// cheap) and removed at exit.

#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <system_error>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/platform/StoredSettings.h"

namespace {

namespace fs = std::filesystem;
using engine::platform::StoredSettings;
using nlohmann::json;

constexpr int kSetLevel = 12345;

void Check(bool holds) {
    if (!holds) {
        __builtin_trap();
    }
}

// Made on first use, removed with what it holds when the process exits.
struct TempFolder {
    fs::path path;

    TempFolder() {
        std::string pattern = (fs::temp_directory_path() / "fuzz_stored_settings.XXXXXX").string();
        Check(::mkdtemp(pattern.data()) != nullptr);
        path = pattern;
    }
    ~TempFolder() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

const fs::path& Folder() {
    static const TempFolder folder;
    return folder.path;
}

void Empty(const fs::path& folder) {
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        fs::remove_all(entry.path());
    }
}

void WriteFile(const fs::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    Check(static_cast<bool>(out.flush()));
}

std::string ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    Check(in.is_open());
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool IsStoredInt(const json& value) {
    if (value.is_number_unsigned()) {
        return value.get<std::uint64_t>() <= std::uint64_t(std::numeric_limits<int>::max());
    }
    return value.is_number_integer() &&
           value.get<std::int64_t>() >= std::numeric_limits<int>::min() &&
           value.get<std::int64_t>() <= std::numeric_limits<int>::max();
}

// The object nlohmann reads from the bytes (duplicates: the last wins, as in the store), or null
// when they are not one JSON object.
json ObjectOf(const std::string& bytes) {
    try {
        json parsed = json::parse(bytes);
        return parsed.is_object() ? parsed : json();
    } catch (const json::exception&) {
        return json();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const fs::path& folder = Folder();
    Empty(folder);
    const fs::path file = folder / "settings.json";
    fs::path damaged = file;
    damaged += ".damaged";
    WriteFile(file, bytes);
    const json original = ObjectOf(bytes);
    const engine::core::LogCapture quiet;

    {
        StoredSettings settings(file);
        for (const char* key : {"Level", "Sounds", "Coins", ""}) {
            const bool stored = original.contains(key) && IsStoredInt(original.at(key));
            Check(settings.HasKey(key) == stored);
            Check(settings.GetInt(key, -1) == (stored ? original.at(key).get<int>() : -1));
        }
        settings.SetInt("Level", kSetLevel);
        settings.DeleteKey("Coins");
        Check(settings.Flush());
    }
    // A damaged file is set aside; so is the file as read before the game's "Level" replaces a
    // value there that is not an integer.
    const bool levelReplaced =
        !original.is_null() && original.contains("Level") && !IsStoredInt(original.at("Level"));
    if (original.is_null() || levelReplaced) {
        Check(ReadFile(damaged) == bytes);
    } else {
        Check(!fs::exists(damaged));
    }

    const StoredSettings reopened(file);
    Check(reopened.GetInt("Level") == kSetLevel && !reopened.HasKey("Coins"));
    const json written = ObjectOf(ReadFile(file));
    Check(written.contains("Level") && written.at("Level") == kSetLevel);
    std::size_t kept = 1;
    for (const auto& [key, value] : original.items()) {
        if (key == "Level" || (key == "Coins" && IsStoredInt(value))) {
            continue;
        }
        Check(written.contains(key) && written.at(key) == value);
        Check(!IsStoredInt(value) || reopened.GetInt(key, -1) == value.get<int>());
        ++kept;
    }
    Check(written.size() == kept);
    return 0;
}
