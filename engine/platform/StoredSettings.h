#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace engine::platform {

/// The game's integer key/value store, kept as one JSON object in a file in the user's data
/// folder. What the file holds is never lost:
/// - an entry whose value is not a 32-bit integer (a string, a fraction, an array, null, a larger
///   number, ...) is "foreign": the integer calls do not see it, it is kept with its exact JSON
///   text on every write, and one warning per load names the keys; SetInt under such a key
///   replaces it (the integer wins), but first, once per load, the file as it was read is
///   copied to "<file>.damaged" (or ".damaged.1", ...) and a warning names the copy; when the
///   copy cannot be written, Flush refuses to replace the file; DeleteKey and DeleteAll leave
///   it alone;
/// - a key that appears more than once takes its last value, as JSON readers commonly do, and a
///   warning names the key and the values dropped;
/// - a file that is not JSON, or not a JSON object, is moved aside to "<file>.damaged" (or
///   ".damaged.1", ...) with a warning, and the store starts empty;
/// - a file that exists but cannot be read (no permission, a folder, a read error), or a damaged
///   one that cannot be moved aside, is left as it is with a warning, the store starts empty, and
///   Flush refuses to replace it.
class StoredSettings {
public:
    /// Opens the store kept in `file` and loads it if it exists (see above for odd files).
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

    /// The integer stored under `key`, or `defaultValue` when there is none.
    int GetInt(std::string_view key, int defaultValue = 0) const;
    /// Stores `value` under `key` in memory, replacing a foreign entry; Flush writes it.
    void SetInt(std::string_view key, int value);
    /// True when an integer is stored under `key`.
    bool HasKey(std::string_view key) const;
    /// Removes the integer stored under `key`, if any.
    void DeleteKey(std::string_view key);
    /// Removes every integer.
    void DeleteAll();

    /// Writes the values and the foreign entries to the file, atomically (a temporary file of its
    /// own in the same folder, flushed to disk, then renamed over the file; removed if anything
    /// fails), if something changed since the last load or flush, and has the data folder
    /// persisted (PersistentFolder: the browser's storage). True on success or when
    /// nothing changed. False with an error logged when the write failed, in which case the
    /// values stay in memory and a later Flush tries again, or when the file was left as it is
    /// at load, which every later Flush of this store refuses too.
    bool Flush();

    /// The file the store is kept in.
    const std::filesystem::path& File() const;

    /// The folder for the game's data: $XDG_DATA_HOME/floerunner when that is an absolute path,
    /// else $HOME/.local/share/floerunner, else ./floerunner-data.
    static std::filesystem::path DefaultDataFolder();

private:
    void Load(const std::string& bytes);
    void SetAside(const std::string& problem);
    void LeaveAlone(const std::string& why, const std::string& warning);
    /// Before the foreign entry `key` (JSON `text`) is first replaced: the file as read, aside.
    void KeepAsRead(const std::string& key, const std::string& text);

    std::filesystem::path _file;
    std::map<std::string, int, std::less<>> _values;
    // Entries that are not 32-bit integers, each as its exact JSON text in the file.
    std::map<std::string, std::string, std::less<>> _foreign;
    // The file as read while it holds foreign entries and no copy of it has been kept.
    std::string _asRead;
    // Why the file must not be replaced; empty when it may be.
    std::string _leftAlone;
    bool _dirty = false;
};

}  // namespace engine::platform
