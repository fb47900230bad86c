#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace engine::platform {

/// The game's integer key/value store, kept as one JSON file in the user's data folder.
class StoredSettings {
public:
    /// Opens the store kept in `file` and loads it if it exists; a damaged file is moved aside to
    /// "<file>.damaged" (or ".damaged.1", ...) with a warning, and the store starts empty.
    explicit StoredSettings(std::filesystem::path file);
    /// A store that is current stops being current when it goes away.
    ~StoredSettings();
    StoredSettings(const StoredSettings&) = delete;
    StoredSettings& operator=(const StoredSettings&) = delete;

    /// The store that the game's static stores (Vantor::Saves) read and write, or null. The app
    /// sets it once it has opened its store, before the first frame, and clears it before the
    /// store goes away; tests set their own. Only the main thread uses it.
    static StoredSettings* Current();
    static void SetCurrent(StoredSettings* settings);

    /// The value stored under `key`, or `defaultValue` when there is none.
    int GetInt(std::string_view key, int defaultValue = 0) const;
    /// Stores `value` under `key` in memory; Flush writes it to the file.
    void SetInt(std::string_view key, int value);
    /// True when a value is stored under `key`.
    bool HasKey(std::string_view key) const;
    /// Removes the value stored under `key`, if any.
    void DeleteKey(std::string_view key);
    /// Removes every value.
    void DeleteAll();

    /// Writes the values to the file, atomically, if they changed since the last load or flush.
    /// True on success or when nothing changed; false with an error logged when the write failed,
    /// in which case the values stay in memory and a later Flush tries again.
    bool Flush();

    /// The file the store is kept in.
    const std::filesystem::path& File() const;

    /// The folder for the game's data: $XDG_DATA_HOME/floerunner when that is an absolute path,
    /// else $HOME/.local/share/floerunner, else ./floerunner-data.
    static std::filesystem::path DefaultDataFolder();

private:
    void SetAside(const std::string& problem) const;

    std::filesystem::path _file;
    std::map<std::string, int, std::less<>> _values;
    bool _dirty = false;
};

}  // namespace engine::platform
